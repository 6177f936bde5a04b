// A clock the tests move by hand: on it a wait returns at once and moves the clock forward by
// the time it would have waited, unless a descriptor it watches is ready.
#pragma once

#include "door/lowlevel/clock.h"

namespace gatepost::testing {

class FakeClock : public Clock {
 public:
  explicit FakeClock(LocalTime start = LocalTime{1994, 1, 15, 14, 5, 0, 0}) : now_(start) {}
  LocalTime Now() override { return now_; }
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override;
  void Set(const LocalTime& time) { now_ = time; }
  // Moves the clock forward, across midnight and month ends as a real one would.
  void Advance(long milliseconds);

 private:
  LocalTime now_;
};

}  // namespace gatepost::testing
