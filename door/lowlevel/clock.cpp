#include "door/lowlevel/clock.h"

#include <cerrno>
#include <ctime>

#include <gatepost/text.h>

namespace gatepost {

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
