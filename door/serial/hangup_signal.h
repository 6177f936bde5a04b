#pragma once

namespace gatepost {

// SIGHUP or SIGTERM arrived while a caller line was open: the caller's line has been ended.
// Safe to call from a signal handler.
void NoteHangupSignal();
bool HangupSignalled();
void ClearHangupSignal();

// A descriptor that turns readable when the signal is noted, so that a wait blocked in poll()
// wakes for it; -1 until PrepareHangupSignal has made it.
void PrepareHangupSignal();
int HangupSignalFd();

}  // namespace gatepost
