// The real clock's time of day, for the end-to-end runs: a board writes the time of the call
// into its drop file, and the door counts the caller's minutes from it.
#pragma once

#include <string>

namespace gatepost::testing {

// Minutes since local midnight, now.
int MinuteOfDayNow();

// Whole minutes the clock has passed since a minute of the day, counting on across midnight.
int MinutesSince(int minuteOfDay);

// "HH:MM" of a minute of the day.
std::string HoursMinutes(int minuteOfDay);

}  // namespace gatepost::testing
