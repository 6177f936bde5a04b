/*
 * Exercises CheckTime, which ends the run by throwing ProgramEnded when the caller has been idle
 * past the keyboard limit or when time left drops below two minutes. On a serial port it also
 * closes and reopens the line during set idle windows. The fixture starts a remote call on port 1
 * marked serial, binds CarrierLost to the carrier event and gives 60 minutes. EndsAfterIdle sets
 * the last key a number of seconds back on the fake clock and turns the throw into true. Every
 * case that ends the run also closes the line, so the loops reopen it before the next case.
 */
#include <gtest/gtest.h>

#include <string>

#include <gatepost/check_time.h>
#include <gatepost/comm.h>
#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>

#include "door/serial/comm_control.h"
#include "session/time_watch.h"
#include "tests/support/door_test.h"

namespace gatepost::testing {
namespace {

class CheckTimeTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartRemoteCall();
    Door.ComPort = 1;
    line->serialPort = true;
    BindCarrierEvent(CarrierLost);
    EnableCarrierEvent(true);
    Door.MinutesRemaining = 60;
  }

  // True when CheckTime ended the run.
  bool EndsAfterIdle(std::int32_t idle) {
    // SecondsNow counts from midnight; the clock stands at 14:05, so these subtractions stay
    // positive.
    std::int32_t lastKey = SecondsNow() - idle;
    try {
      CheckTime(lastKey);
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }
};

TEST_F(CheckTimeTest, SecondsNowCountsFromMidnight) {
  // 14:05:00 is 14 * 3600 + 5 * 60 = 50700 seconds.
  EXPECT_EQ(SecondsNow(), 14 * 3600 + 5 * 60);
  clock.Set(LocalTime{1994, 1, 15, 23, 59, 59, 999});
  EXPECT_EQ(SecondsNow(), 86399);
  clock.Advance(1);
  // One second past 23:59:59 wraps to zero.
  EXPECT_EQ(SecondsNow(), 0);
}

TEST_F(CheckTimeTest, TheDefaultIdleLimitIsFiveMinutes) {
  // 300 seconds idle is still within the limit; 301 ends the call.
  EXPECT_FALSE(EndsAfterIdle(300));
  EXPECT_EQ(Door.KeyboardTimeout, 300);
  EXPECT_TRUE(EndsAfterIdle(301));
  EXPECT_NE(line->sent.find("Keyboard timeout after 5.0 minutes . . .\x1b[0m\a"), std::string::npos)
      << line->sent;
  EXPECT_NE(line->sent.find("Thank you for using"), std::string::npos);
}

TEST_F(CheckTimeTest, TheTimeOutLineShowsMinutesAndHundredths) {
  // A limit of 90 seconds is 1.5 minutes and shows as 1.50; 300 shows as 5.0.
  struct Case {
    std::int16_t limit;
    const char* words;
  } cases[] = {{300, "Keyboard timeout after 5.0 minutes . . ."},
               {90, "Keyboard timeout after 1.50 minutes . . ."},
               {20, "Keyboard timeout after 5.0 minutes . . ."}};  // below 60 counts as 300
  for (const Case& c : cases) {
    // The previous case's ending closed the line.
    OpenComm(1, 0, 8, 0, 0, 3);
    line->sent.clear();
    Door.KeyboardTimeout = c.limit;
    // 400 idle seconds exceed every limit in the table, so each case ends and prints its line.
    EXPECT_TRUE(EndsAfterIdle(400)) << c.limit;
    EXPECT_NE(line->sent.find(c.words), std::string::npos) << c.limit << ": " << line->sent;
  }
}

TEST_F(CheckTimeTest, TimeExpiresBelowTwoMinutes) {
  Door.MinutesRemaining = 2;
  // Two minutes left is still enough; one is not.
  EXPECT_FALSE(EndsAfterIdle(0));
  Door.MinutesRemaining = 1;
  EXPECT_TRUE(EndsAfterIdle(0));
  EXPECT_NE(line->sent.find("Sorry, but your time has expired!\x1b[0m\a"), std::string::npos);
}

// The idle time counts on across midnight; a clock put back is no idle time.
TEST_F(CheckTimeTest, AnIdleSpellCountsItsTrueLengthAcrossMidnight) {
  struct Case {
    LocalTime now;
    std::int32_t lastKey;
    bool ends;
  } cases[] = {
      {LocalTime{1994, 1, 16, 0, 0, 10, 0}, 86000, true},         // 23:53:20, 410 seconds before
      {LocalTime{1994, 1, 16, 0, 0, 10, 0}, 86330, false},        // 23:58:50, 80 seconds before
      {LocalTime{1994, 1, 16, 0, 1, 41, 0}, 86200, true},         // 23:56:40, 301 seconds before
      {LocalTime{1994, 1, 16, 2, 0, 0, 0}, 3 * 3600 - 1, false},  // the clock went back an hour
  };
  // Worked: at 00:00:10, a last key at 86000 (23:53:20) is 86400 - 86000 + 10 = 410 seconds back,
  // past the 300-second limit. The last key, 10799, comes after 02:00:00 = 7200; counted across
  // midnight it would be 82801 seconds, but it is not counted as idle.
  for (const Case& c : cases) {
    clock.Set(c.now);
    // The previous case may have ended the run and closed the line.
    OpenComm(1, 0, 8, 0, 0, 3);
    Door.MinutesRemaining = 60;  // the exit of the case before counted the time used
    std::int32_t lastKey = c.lastKey;
    bool ended = false;
    try {
      CheckTime(lastKey);
    } catch (const ProgramEnded&) {
      ended = true;
    }
    EXPECT_EQ(ended, c.ends) << c.lastKey;
  }
}

TEST_F(CheckTimeTest, ALastKeyTimeOfZeroCountsAsNow) {
  std::int32_t lastKey = 0;
  CheckTime(lastKey);
  // CheckTime writes the current second back through the reference.
  EXPECT_EQ(lastKey, SecondsNow());
}

TEST_F(CheckTimeTest, TheLineIsReopenedInItsIdleWindows) {
  // Reopens happen at 50 to 55 and at 110 to 115 seconds idle; 49, 56, 109 and 116 fall outside
  // both windows.
  struct Case {
    std::int32_t idle;
    int closes;
  } cases[] = {{49, 0}, {50, 1}, {55, 1}, {56, 0}, {109, 0}, {110, 1}, {115, 1}, {116, 0}};
  for (const Case& c : cases) {
    line->closes = 0;
    std::int32_t before = SecondsNow();
    EXPECT_FALSE(EndsAfterIdle(c.idle)) << c.idle;
    EXPECT_EQ(line->closes, c.closes) << c.idle;
    // Each reopen moves the fake clock on by two seconds.
    EXPECT_EQ(SecondsNow() - before, 2 * c.closes) << c.idle;
    // After a reopen, the line is open, the carrier event is armed again and the call is still
    // remote.
    EXPECT_TRUE(CommOpen()) << c.idle;
    EXPECT_TRUE(CarrierEventEnabled()) << c.idle;
    EXPECT_EQ(Door.LocalMode, 0);
  }
}

// On a pseudo-terminal, socket or standard input/output the idle windows pass without a close,
// a pause or a wake-up of their own.
TEST_F(CheckTimeTest, OnlyASerialPortIsReopened) {
  for (bool serialPort : {false, true}) {
    line->serialPort = serialPort;
    line->closes = 0;
    const std::int32_t before = SecondsNow();
    std::int32_t lastKey = before - 52;
    // At 52 seconds idle, a serial port is inside a window, so the next check is due within a
    // second; other lines have no window to wait for.
    EXPECT_EQ(MillisecondsUntilTimeCheck(lastKey) <= 1000, serialPort) << serialPort;
    CheckTime(lastKey);
    EXPECT_EQ(line->closes, serialPort ? 1 : 0) << serialPort;
    EXPECT_EQ(SecondsNow() - before, serialPort ? 2 : 0) << serialPort;
    EXPECT_TRUE(CommOpen()) << serialPort;
    lastKey = SecondsNow() - 40;
    // At 40 seconds idle, the next window opens at 50, 10000 ms away, and only a serial port waits
    // for it.
    const long untilWindow = MillisecondsUntilTimeCheck(lastKey);
    EXPECT_EQ(untilWindow == 10 * 1000, serialPort) << serialPort << ": " << untilWindow;
  }
}

TEST_F(CheckTimeTest, ALocalCallIsNeverReopened) {
  CloseComm();
  line->closes = 0;
  StartLocalCall();
  // Even at 50 seconds idle, inside a window, a local call's line stays closed.
  EXPECT_FALSE(EndsAfterIdle(50));
  EXPECT_EQ(line->closes, 0);
  EXPECT_FALSE(CommOpen());
  EXPECT_EQ(Door.LocalMode, 1);
}

TEST_F(CheckTimeTest, NoCarrierAfterTheReopenEndsTheCall) {
  Door.BbsName = "Reef Board";
  // The reopen finds no carrier, so the carrier-lost path ends the call and reports it on the
  // console.
  line->carrier = false;
  EXPECT_TRUE(EndsAfterIdle(50));
  EXPECT_NE(console.find("Carrier lost ..."), std::string::npos);
  EXPECT_NE(console.find(" Loading Reef Board"), std::string::npos);
  EXPECT_FALSE(CommOpen());
}

TEST_F(CheckTimeTest, ACarrierLostWithTheScreenOffSaysNothingLocally) {
  // With the screen off, CarrierLost still ends the program but writes to neither the console nor
  // the line.
  Door.ScreenOn = 0;
  line->carrier = false;
  EXPECT_THROW(CarrierLost(), ProgramEnded);
  EXPECT_EQ(console.find("Carrier lost"), std::string::npos);
  EXPECT_EQ(line->sent, "");
}

}  // namespace
}  // namespace gatepost::testing
