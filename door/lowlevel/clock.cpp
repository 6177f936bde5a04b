/*
 * Time of day, date text and millisecond spans, all read through TheClock() so an installed clock
 * drives them; SystemClock reads the real-time clock and keeps its calendar conversion for the
 * current second.
 */
#include "door/lowlevel/clock.h"

#include <cerrno>
#include <ctime>

#include <gatepost/text.h>

namespace gatepost {

LocalTime SystemClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The door asks the time several times for each key; the calendar is worked out once a
  // second.
  if (now.tv_sec != convertedSecond_) {
    localtime_r(&now.tv_sec, &converted_);
    convertedSecond_ = now.tv_sec;
  }
  const tm& parts = converted_;
  return LocalTime{parts.tm_year + 1900,
                   parts.tm_mon + 1,
                   parts.tm_mday,
                   parts.tm_hour,
                   parts.tm_min,
                   parts.tm_sec,
                   static_cast<int>(now.tv_nsec / 1000000)};
}

int SystemClock::Poll(pollfd* fds, nfds_t count, int timeoutMs) {
  int result = ::poll(fds, count, timeoutMs);
  // An interrupted wait counts as a timeout: 0 is returned with every revents cleared, so callers
  // see nothing ready.
  if (result < 0 && errno == EINTR) {
    for (nfds_t i = 0; i < count; ++i)
      fds[i].revents = 0;
    return 0;
  }
  return result;
}

std::int32_t SecondOfDay(const LocalTime& time) {
  return time.Hour * 3600 + time.Minute * 60 + time.Second;
}

std::int32_t SecondsNow() {
  return SecondOfDay(TheClock().Now());
}

std::string TimeText() {
  LocalTime now = TheClock().Now();
  return TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + ":" + TwoDigits(now.Second);
}

std::string DateText() {
  LocalTime now = TheClock().Now();
  return TwoDigits(now.Month) + "-" + TwoDigits(now.Day) + "-" + std::to_string(now.Year);
}

long DayMilliseconds(const LocalTime& time) {
  return ((time.Hour * 60L + time.Minute) * 60L + time.Second) * 1000L + time.Millisecond;
}

long MillisecondsBetween(const LocalTime& from, const LocalTime& to) {
  long elapsed = DayMilliseconds(to) - DayMilliseconds(from);
  // A negative span means midnight fell between: from 23:59:59.500 to 00:00:00.250 gives 250 -
  // 86399500 + 86400000 = 750.
  return elapsed < 0 ? elapsed + 86400000L : elapsed;
}

long MillisecondsUntilSecondOfDay(long second) {
  if (second >= 86400) return -1;
  // A second already begun clamps to 0; for second 3600 at 00:59:59.900 this leaves 3600000 -
  // 3599900 = 100.
  long left = second * 1000L - DayMilliseconds(TheClock().Now());
  return left > 0 ? left : 0;
}

long MillisecondsToNextMinute() {
  LocalTime now = TheClock().Now();
  // At :59.999 this gives 1, at a whole minute 60000.
  return 60000L - (now.Second * 1000L + now.Millisecond);
}

}  // namespace gatepost
