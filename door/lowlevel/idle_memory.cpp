#include "door/lowlevel/idle_memory.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "door/lowlevel/local_console.h"
#include "door/serial/comm_control.h"

namespace gatepost {

namespace {

// Shorter waits are a pause or a prompt about to time out: the door is busy.
constexpr long kLongWaitMs = 1000;
// Held output that grew this far drew a screen, which leaves freed heap behind.
constexpr std::size_t kScreenRoom = 1024;
// The stack given back: the pages wholly below this frame and what its own call needs, as far
// down as any call is likely to have reached.
constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kStackKept = 512;
constexpr std::uintptr_t kStackReach = 256 * 1024;

// The heap's end when memory was last given back; null before the first time.
void* heapEndThen = nullptr;
void (*alsoGiveBack)() = nullptr;

struct StackRange {
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
};

// The main thread's stack as the system laid it out (nothing else is mapped there); empty when
// unknown.
StackRange MainStack() {
  static const StackRange range = [] {
    StackRange found;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return found;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
      found.low = reinterpret_cast<std::uintptr_t>(low);
      found.high = found.low + size;
    }
    pthread_attr_destroy(&attributes);
    return found;
  }();
  return range;
}

// Only in the main thread, on its own stack (not one a door made for itself).
void GiveBackStackBelow() {
  if (syscall(SYS_gettid) != getpid()) return;
  const StackRange stack = MainStack();
  const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (here <= stack.low + kStackKept || here >= stack.high) return;
  const std::uintptr_t end = (here - kStackKept) & ~(kPage - 1);
  const std::uintptr_t start = std::max(stack.low, end - std::min(end, kStackReach));
  if (start < end) syscall(SYS_madvise, start, end - start, MADV_DONTNEED);
}

}  // namespace

void GiveBackIdleMemory(long milliseconds) {
  if (milliseconds >= 0 && milliseconds < kLongWaitMs) return;
  const bool drew = CommOutputRoom() >= kScreenRoom || Console().OutputRoom() >= kScreenRoom;
  if (!drew && sbrk(0) == heapEndThen) return;
  ReleaseCommOutputRoom();
  Console().ReleaseOutputRoom();
  if (alsoGiveBack != nullptr) alsoGiveBack();
  // Where the stack lies is asked first: the asking takes heap of its own.
  MainStack();
  malloc_trim(0);
  GiveBackStackBelow();
  heapEndThen = sbrk(0);
}

void AlsoGiveBackWhenIdle(void (*giveBack)()) {
  alsoGiveBack = giveBack;
}

}  // namespace gatepost
