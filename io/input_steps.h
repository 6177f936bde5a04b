// Steps every input of the door shares (GetInput and the modern face's inputs).
#pragma once

#include <cstdint>

namespace gatepost {

// Caller bytes one pass of an input reads at most, so that the sysop's keys and the limits get
// their turn at every pass however much the caller sends.
inline constexpr int kMostCallerBytesPerPass = 256;

// Rubs out the last echoed cell on both screens and steps the door's cursor back onto it.
void RubOutLastCell();

// The clock fields on every pass of a second that is a multiple of 30, the full bar on one of
// 181. The loop sleeps until the next thing due, and a pass can be kept past such a second (a
// re-open of the line pauses two seconds): the first pass after one it missed redraws then, or
// the time fields, and with them the time limit, would stand still until the next.
void RefreshStatusClock(std::int32_t now, std::int32_t lastPass);

}  // namespace gatepost
