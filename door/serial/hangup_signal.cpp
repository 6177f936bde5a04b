/*
 * A signal handler notes a hang-up in a flag and writes one byte into a non-blocking pipe whose
 * read end a poll() can watch, and clearing the flag empties that pipe. Until PrepareHangupSignal
 * has made the pipe, only the flag is set.
 */
#include "door/serial/hangup_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace gatepost {

namespace {
volatile std::sig_atomic_t hangupSignalled = 0;
int wakeRead = -1;
volatile int wakeWrite = -1;

void Drain() {
  char bytes[16];
  while (wakeRead >= 0 && ::read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}
}  // namespace

void NoteHangupSignal() {
  hangupSignalled = 1;
  if (wakeWrite >= 0) {
    ssize_t ignored = ::write(wakeWrite, "h", 1);
    (void)ignored;
  }
}

bool HangupSignalled() {
  return hangupSignalled != 0;
}

void ClearHangupSignal() {
  hangupSignalled = 0;
  Drain();
}

void PrepareHangupSignal() {
  if (wakeRead >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  wakeRead = ends[0];
  wakeWrite = ends[1];
}

int HangupSignalFd() {
  return wakeRead;
}

}  // namespace gatepost
