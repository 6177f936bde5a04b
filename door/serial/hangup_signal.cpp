#include "door/serial/hangup_signal.h"

#include <csignal>

namespace gatepost {

namespace {
volatile std::sig_atomic_t hangupSignalled = 0;
}  // namespace

void NoteHangupSignal() {
  hangupSignalled = 1;
}

bool HangupSignalled() {
  return hangupSignalled != 0;
}

void ClearHangupSignal() {
  hangupSignalled = 0;
}

}  // namespace gatepost
