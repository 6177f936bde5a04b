#pragma once

namespace gatepost {

// SIGHUP or SIGTERM arrived while a caller line was open: the caller's line has been ended.
// Safe to call from a signal handler.
void NoteHangupSignal();
bool HangupSignalled();
void ClearHangupSignal();

}  // namespace gatepost
