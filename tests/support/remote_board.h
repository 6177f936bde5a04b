// A board on Linux as the end-to-end runs play it: a folder with the screen files, LAGOON.CFG
// and a DOOR.SYS for a remote caller, and the check of the DOOR.SYS it gets back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/pty_program.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {

// A caller's DOOR.SYS as a board writes it, with the port, the date of the last call, the
// minutes left (and their seconds) and the time of this call filled in.
std::string DoorSys(const std::string& port, const std::string& lastCalled, int minutesLeft,
                    const std::string& timeOfCall);

// A remote call with the caller on the door's standard input/output, in the board's folder.
PtyProgram StdioCall(const TempFolder& folder);

// A board's folder: the screen files, LAGOON.CFG and a DOOR.SYS for a caller with 30 minutes
// (or as many as GiveDoorSys says).
class RemoteCall : public ::testing::Test {
 protected:
  void SetUp() override {
    startMinute_ = MinuteOfDayNow();
    timeOfCall_ = HoursMinutes(startMinute_);
    GiveDoorSys("COM1:");
    folder.Write("LAGOON.CFG", folder.path() + "/DOOR.SYS\nLagoon Board\nSam\nSysop\n");
  }

  void GiveDoorSys(const std::string& port, int minutesLeft = 30) {
    port_ = port;
    minutesLeft_ = minutesLeft;
    folder.Write("DOOR.SYS", DoorSys(port_, "01/15/94", minutesLeft_, timeOfCall_));
  }

  // The file the board gets back: as it wrote it, but for the minutes left after the call (a
  // minute boundary passed during the call costs one); nothing went wrong.
  void ExpectDoorSysWrittenBack() {
    ExpectDoorSysOfTheCall();
    EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
  }

  void ExpectDoorSysOfTheCall() {
    const std::string written = folder.Read("DOOR.SYS");
    const int used = MinutesSince(startMinute_);
    bool matched = false;
    for (int spent = 0; spent <= used && !matched; ++spent) {
      matched = written == DoorSys(port_, "01/15/94", minutesLeft_ - spent, timeOfCall_);
    }
    EXPECT_TRUE(matched) << written;
  }

  TempFolder folder{true};

 private:
  int startMinute_ = 0;
  std::string timeOfCall_;
  std::string port_;
  int minutesLeft_ = 30;
};

}  // namespace gatepost::testing
