// The status clock after a key typed into an input: the caller's echo leaves at once, and the
// sysop's bar is drawn again only when its clock fields have changed.
#pragma once

namespace gatepost {

// StatusLine(kStatusClock) for the echo of typed text, but for drawing clock fields that the
// bar already shows: the caller knows that nothing but the status line has drawn on the bar
// since it last forgot what stands there.
void StatusClockAfterTyping();

// What stands on the bar is no longer known: an input begins, or a sysop's key acted.
void ForgetStatusClockShown();

}  // namespace gatepost
