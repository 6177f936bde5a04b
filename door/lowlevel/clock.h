// The clock: time of day, date, and every wait of the door. Tests install a fake clock that
// they move by hand; on it a wait returns at once and moves the clock forward instead.
#pragma once

#include <poll.h>

#include <cstdint>
#include <ctime>

#include <gatepost/time_of_day.h>

namespace gatepost {

struct LocalTime {
  int Year = 1980;  // four digits
  int Month = 1;    // 1..12
  int Day = 1;      // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime Now() = 0;
  // poll(2) with a timeout in milliseconds (never negative). A fake clock only looks at the
  // descriptors and, when none is ready, moves itself forward by the timeout.
  virtual int Poll(pollfd* fds, nfds_t count, int timeoutMs) = 0;
};

class SystemClock : public Clock {
 public:
  LocalTime Now() override;
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override;

 private:
  time_t convertedSecond_ = -1;
  tm converted_{};
};

// The platform's clock (door/platform.h); the system clock unless another is installed.
Clock& TheClock();

// Milliseconds since midnight of a time, and from one time to a later one (allowing for one
// midnight between them).
long DayMilliseconds(const LocalTime& time);
long MillisecondsBetween(const LocalTime& from, const LocalTime& to);
// Seconds since midnight of a time, as SecondsNow counts them.
std::int32_t SecondOfDay(const LocalTime& time);
// Milliseconds from the clock's present moment until the start of a second of the day
// (0..86399); 0 when it has begun, -1 when it lies past midnight.
long MillisecondsUntilSecondOfDay(long second);
// Milliseconds until the clock's next whole minute (1..60000).
long MillisecondsToNextMinute();

}  // namespace gatepost
