#include "door/lowlevel/idle_memory.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>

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

// The addresses a line of the list of mappings begins with ("low-high ..."); empty when there
// are none.
StackRange Addresses(const char* from, const char* end) {
  StackRange range;
  const auto low = std::from_chars(from, end, range.low, 16);
  if (low.ec != std::errc() || low.ptr == end || *low.ptr != '-') return {};
  if (std::from_chars(low.ptr + 1, end, range.high, 16).ec != std::errc()) return {};
  return range;
}

// The main thread's stack as mapped when first asked (it only grows after), from the system's
// list of mappings read without the heap: a reader's buffer freed would stay cached in the pages
// that are to be given back. Empty when unknown.
StackRange MainStack() {
  static const StackRange range = [] {
    StackRange found;
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return found;
    constexpr std::string_view kStack = "[stack]";
    char block[512];
    char start[48];  // a line's first bytes: its addresses
    std::size_t kept = 0;
    char last[kStack.size()] = {};  // its last bytes
    ssize_t count = 0;
    while ((count = ::read(fd, block, sizeof block)) > 0) {
      for (const char byte : std::string_view(block, static_cast<std::size_t>(count))) {
        if (byte != '\n') {
          if (kept < sizeof start) start[kept++] = byte;
          std::memmove(last, last + 1, sizeof last - 1);
          last[sizeof last - 1] = byte;
          continue;
        }
        if (std::string_view(last, sizeof last) == kStack) found = Addresses(start, start + kept);
        kept = 0;
        std::fill(std::begin(last), std::end(last), '\0');
      }
    }
    ::close(fd);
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
  malloc_trim(0);
  GiveBackStackBelow();
  heapEndThen = sbrk(0);
}

void AlsoGiveBackWhenIdle(void (*giveBack)()) {
  alsoGiveBack = giveBack;
}

}  // namespace gatepost
