// A door at a prompt sleeps until the next thing that is due, on the fake clock: the minute of
// the status clock, the call's own time limit, the idle limit, the end of the caller's time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/runtime_error.h>
#include <gatepost/status_line.h>

#include "tests/support/door_test.h"

namespace gatepost::testing {
namespace {

// A clock that notes the time-out of every wait.
class NotingClock : public FakeClock {
 public:
  using FakeClock::FakeClock;
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    return FakeClock::Poll(fds, count, timeoutMs);
  }
  std::vector<int> timeouts;
};

class InputDeadlinesTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    UseClock(&noting);
    StartLocalCall();
    Door.MinutesLeft = 60;
    Door.DoorStartMinutes = 14 * 60 + 5;
    Door.TimeOfCallMinutes = Door.DoorStartMinutes;
    UpdateTimeFields();
  }

  // Runs the prompt until it ends the call; true when it did.
  bool EndsTheCall() {
    try {
      GetInput(1, 0, 7, 0);
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }

  NotingClock noting{LocalTime{1994, 1, 15, 14, 5, 20, 250}};
};

TEST_F(InputDeadlinesTest, SleepsToEachMinuteOfTheStatusClockAndToItsOwnTimeLimit) {
  GetInput(1, 150, 7, 0);
  EXPECT_EQ(Door.InputText, "-1");
  // To 14:06:00 and 14:07:00 for the clock, then to 14:07:51, the first second past the limit.
  EXPECT_EQ(noting.timeouts, (std::vector<int>{39750, 60000, 51000}));
  EXPECT_NE(console.find("14:07"), std::string::npos) << "the status clock shows the minute";
}

TEST_F(InputDeadlinesTest, AShownHelpLegendGoesAtTheNextThirtiethSecond) {
  SysopHelpLine();
  GetInput(1, 15, 7, 0);
  // 14:05:30 takes the legend away; then the call's own limit, 14:05:36.
  EXPECT_EQ(noting.timeouts, (std::vector<int>{9750, 6000}));
  EXPECT_EQ(Door.HelpLineShown, 0);
}

TEST_F(InputDeadlinesTest, SleepsToTheIdleLimit) {
  ASSERT_TRUE(EndsTheCall());
  // Four minutes of clock ticks, then 14:10:21, the first second past 300 idle seconds; then
  // the time-out line's two-second pause.
  ASSERT_GE(noting.timeouts.size(), 7u);
  EXPECT_EQ(std::vector<int>(noting.timeouts.begin(), noting.timeouts.begin() + 7),
            (std::vector<int>{39750, 60000, 60000, 60000, 60000, 21000, 2000}));
  EXPECT_NE(console.find("Keyboard timeout after 5.0 minutes"), std::string::npos);
}

TEST_F(InputDeadlinesTest, SleepsToTheMinuteTheCallersTimeRunsOut) {
  Door.MinutesLeft = 3;
  UpdateTimeFields();
  ASSERT_TRUE(EndsTheCall());
  // Two minutes left at 14:06, one at 14:07: the time is up on that minute's tick.
  ASSERT_GE(noting.timeouts.size(), 2u);
  EXPECT_EQ(std::vector<int>(noting.timeouts.begin(), noting.timeouts.begin() + 2),
            (std::vector<int>{39750, 60000}));
  EXPECT_NE(console.find("Sorry, but your time has expired!"), std::string::npos);
  EXPECT_EQ(Door.MinutesRemaining, 1);
}

// A door whose passes come late (a loaded machine, a re-open's pause): no pass falls on the
// thirtieth second, and still each minute's time fields, and the time limit, are taken.
TEST_F(InputDeadlinesTest, APassThatComesLateStillTakesTheMinuteThatWentBy) {
  class LateClock : public FakeClock {
   public:
    using FakeClock::FakeClock;
    int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
      const int ready = FakeClock::Poll(fds, count, timeoutMs);
      Advance(1500);
      return ready;
    }
  } late{LocalTime{1994, 1, 15, 14, 5, 20, 250}};
  UseClock(&late);
  Door.MinutesLeft = 3;
  UpdateTimeFields();
  ASSERT_TRUE(EndsTheCall());
  EXPECT_NE(console.find("Sorry, but your time has expired!"), std::string::npos);
  EXPECT_EQ(Door.MinutesRemaining, 1);
  EXPECT_EQ(late.Now().Minute, 7) << "ended on the first pass after 14:07";
}

}  // namespace
}  // namespace gatepost::testing
