// When the time watch next has something to do, for the waits that sleep until then, and its
// parts that the door watch uses while the door waits outside an input.
#pragma once

#include <cstdint>

namespace gatepost {

// Milliseconds until CheckTime, given the same last key time, next has something to do: the
// idle limit passed, the time up, a re-open window; 0 when it has now, -1 when nothing is due
// before the clock's next minute changes the time fields.
long MillisecondsUntilTimeCheck(std::int32_t lastKeyTime);

// Seconds since the last key time (1..86399), counted across midnight.
std::int32_t IdleSeconds(std::int32_t lastKeyTime);

// Ends the call with its goodbye when the caller has been idle past the limit or the time is
// up; otherwise returns the idle seconds. A last key time below 1 becomes now.
std::int32_t EndCallWhenOutOfTime(std::int32_t& lastKeyTime);

// Milliseconds until the idle time passes the limit, -1 for a last key time below 1.
long MillisecondsUntilIdleLimit(std::int32_t lastKeyTime);

}  // namespace gatepost
