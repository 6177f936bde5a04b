/*
 * Implements the fake clock's wait and its calendar arithmetic.
 */
#include "tests/support/fake_clock.h"

namespace gatepost::testing {

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

int FakeClock::Poll(pollfd* fds, nfds_t count, int timeoutMs) {
  // Checks readiness without waiting. A poll error counts as nothing ready, with all revents
  // cleared, and only when nothing is ready does the clock move by the full timeout.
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
  // Carries unit by unit: 14:05:00.000 plus 3,600,500 ms gives 500 ms, 3600 s becomes 0 s, 65
  // minutes becomes 5, ending at 15:05:00.500.
  long total = now_.Millisecond + milliseconds;
  now_.Millisecond = static_cast<int>(total % 1000);
  long seconds = now_.Second + total / 1000;
  now_.Second = static_cast<int>(seconds % 60);
  long minutes = now_.Minute + seconds / 60;
  now_.Minute = static_cast<int>(minutes % 60);
  long hours = now_.Hour + minutes / 60;
  now_.Hour = static_cast<int>(hours % 24);
  // Days are stepped one at a time so month lengths and leap years apply, and 1996-02-28 steps to
  // 1996-02-29.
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

}  // namespace gatepost::testing
