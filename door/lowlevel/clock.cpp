#include "door/lowlevel/clock.h"

#include <cerrno>
#include <ctime>

#include <gatepost/text.h>

namespace gatepost {

namespace {

SystemClock systemClock;
Clock* currentClock = &systemClock;

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

LocalTime SystemClock::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  localtime_r(&now.tv_sec, &parts);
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
  if (result < 0 && errno == EINTR) {
    for (nfds_t i = 0; i < count; ++i)
      fds[i].revents = 0;
    return 0;
  }
  return result;
}

int FakeClock::Poll(pollfd* fds, nfds_t count, int timeoutMs) {
  int result = count > 0 ? ::poll(fds, count, 0) : 0;
  if (result < 0) {
    for (nfds_t i = 0; i < count; ++i)
      fds[i].revents = 0;
    result = 0;
  }
  if (result == 0) Advance(timeoutMs);
  return result;
}

void FakeClock::Advance(long milliseconds) {
  long total = now_.Millisecond + milliseconds;
  now_.Millisecond = static_cast<int>(total % 1000);
  long seconds = now_.Second + total / 1000;
  now_.Second = static_cast<int>(seconds % 60);
  long minutes = now_.Minute + seconds / 60;
  now_.Minute = static_cast<int>(minutes % 60);
  long hours = now_.Hour + minutes / 60;
  now_.Hour = static_cast<int>(hours % 24);
  for (long days = hours / 24; days > 0; --days) {
    if (++now_.Day > DaysInMonth(now_.Year, now_.Month)) {
      now_.Day = 1;
      if (++now_.Month > 12) {
        now_.Month = 1;
        ++now_.Year;
      }
    }
  }
}

Clock& TheClock() {
  return *currentClock;
}

void SetClock(Clock* clock) {
  currentClock = clock != nullptr ? clock : &systemClock;
}

std::int32_t SecondsNow() {
  LocalTime now = TheClock().Now();
  return now.Hour * 3600 + now.Minute * 60 + now.Second;
}

std::string TimeText() {
  LocalTime now = TheClock().Now();
  return TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + ":" + TwoDigits(now.Second);
}

std::string DateText() {
  LocalTime now = TheClock().Now();
  return TwoDigits(now.Month) + "-" + TwoDigits(now.Day) + "-" + std::to_string(now.Year);
}

int MillisecondsToNextSecond() {
  return 1000 - TheClock().Now().Millisecond;
}

}  // namespace gatepost
