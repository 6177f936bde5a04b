/*
 * Reads the local clock as a minute of the day, counts the minutes elapsed since a given one, and
 * formats a minute of the day as hours and minutes.
 */
#include "tests/support/time_of_day.h"

#include <ctime>

#include <gatepost/text.h>

namespace gatepost::testing {

int MinuteOfDayNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local.tm_hour * 60 + local.tm_min;
}

int MinutesSince(int minuteOfDay) {
  constexpr int kMinutesInADay = 24 * 60;
  // Adding a day keeps the sum non-negative for minutes within a day: with now at 10, since 1430
  // gives (10-1430+1440)%1440 = 20.
  return (MinuteOfDayNow() - minuteOfDay + kMinutesInADay) % kMinutesInADay;
}

std::string HoursMinutes(int minuteOfDay) {
  return TwoDigits(minuteOfDay / 60) + ":" + TwoDigits(minuteOfDay % 60);
}

}  // namespace gatepost::testing
