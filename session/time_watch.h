// When the time watch next has something to do, for the waits that sleep until then.
#pragma once

#include <cstdint>

namespace gatepost {

// Milliseconds until CheckTime, given the same last key time, next has something to do: the
// idle limit passed, the time up, a re-open window; 0 when it has now, -1 when nothing is due
// before the clock's next minute changes the time fields.
long MillisecondsUntilTimeCheck(std::int32_t lastKeyTime);

// What the door looks after while its output waits for a line that takes nothing: F8 from the
// sysop, the clock, the idle limit and the time limit end the call as they would at a prompt.
// Other keys keep their turn for the next prompt. Returns when it wants to look again.
long WatchWhileOutputWaits(bool newKeys);

}  // namespace gatepost
