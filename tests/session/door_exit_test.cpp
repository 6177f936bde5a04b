/*
 * Exercises DoorExit, which ends the program by throwing ProgramEnded with an exit code. A mode of
 * "Y", in either letter case, says goodbye first. "G" logs the caller off, writes the drop file
 * back and hangs up, and the exit code depends on the drop file's kind. The fixture starts a
 * remote call with the carrier event armed and sets the names and minutes that the goodbye and
 * log-off lines show. Exit turns the throw into the exit code and fails the test if DoorExit
 * returns. LineDroppingAfter and LineWatchingForAFile stand in for the caller's line: one drops
 * the carrier partway through, the other records what was sent before the drop file existed.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <gatepost/check_time.h>
#include <gatepost/comm.h>
#include <gatepost/display.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

#include "door/command_line.h"
#include "door/lowlevel/output_gathering.h"
#include "door/serial/comm_control.h"
#include "tests/support/door_test.h"
#include "tests/support/occurrences.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

// A caller who hangs up once the line has carried a given text.
class LineDroppingAfter : public MemoryLine {
 public:
  explicit LineDroppingAfter(std::string text) : text_(std::move(text)) {}
  // The check comes before the write, so the carrier drops on the write after the one carrying the
  // text, not on that write itself.
  bool Write(std::string_view bytes) override {
    if (sent.find(text_) != std::string::npos) carrier = false;
    return MemoryLine::Write(bytes);
  }

 private:
  std::string text_;
};

// A line that keeps apart what it carried while a file was still missing.
class LineWatchingForAFile : public MemoryLine {
 public:
  explicit LineWatchingForAFile(std::string path) : path_(std::move(path)) {}
  bool Write(std::string_view bytes) override {
    // Only writes made while the file is still absent are copied.
    if (::access(path_.c_str(), F_OK) != 0) sentBefore.append(bytes);
    return MemoryLine::Write(bytes);
  }
  // Everything sent before the drop file appeared on disk.
  std::string sentBefore;

 private:
  std::string path_;
};

class DoorExitTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartRemoteCall();
    BindCarrierEvent(CarrierLost);
    EnableCarrierEvent(true);
    Door.DoorTitle = "LAGOON QUIZ";
    Door.BbsName = "Reef Board";
    Door.FirstName = "Ann";
    Door.MinutesUsed = 12;
    // The clock stands at 14:05, which is 845 minutes; 845 - 12 = 833 keeps the used minutes at
    // 12.
    Door.TimeOfCallMinutes = 14 * 60 + 5 - 12;  // the status line keeps MinutesUsed current
    Door.DropFileType = kChainTxt;              // a kind with nothing to write back
  }

  // Runs the exit and gives the code the program ended with.
  int Exit(const std::string& mode) {
    try {
      // DoorExit is expected to end by throwing; reaching the lines after the try counts as a
      // failure.
      DoorExit(mode);
    } catch (const ProgramEnded& ended) {
      return ended.ExitCode;
    }
    ADD_FAILURE() << "DoorExit returned";
    return -1;
  }

  bool Exists(const std::string& name) const { return ::access(name.c_str(), F_OK) == 0; }
};

TEST_F(DoorExitTest, OnlyYSaysGoodbyeInAnyLetterCase) {
  struct Case {
    const char* mode;
    bool goodbye;
  } cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"x", false}, {"", false}};
  // Only Y or y gives the goodbye; every mode in the table ends with code 0 and the line closed.
  for (const Case& c : cases) {
    line->sent.clear();
    // The previous case's exit closed the line.
    OpenComm(1, 0, 8, 0, 0, 3);
    EXPECT_EQ(Exit(c.mode), 0) << c.mode;
    bool thanked = line->sent.find("Thank you for using") != std::string::npos;
    EXPECT_EQ(thanked, c.goodbye) << c.mode;
    EXPECT_FALSE(CommOpen()) << c.mode;
  }
}

TEST_F(DoorExitTest, TheGoodbyeLinesNameTheDoorAndTheTrimmedBoard) {
  // Blanks on both sides of the name must not reach the goodbye.
  Door.BbsName = "  Reef Board  ";
  Exit("Y");
  EXPECT_NE(line->sent.find("LAGOON QUIZ"), std::string::npos);
  EXPECT_NE(line->sent.find("Please wait while \x1b"), std::string::npos);
  // The escape straight after the name shows the trailing blanks were trimmed.
  EXPECT_NE(line->sent.find("Reef Board\x1b"), std::string::npos);
  EXPECT_NE(console.find("reloads."), std::string::npos);
}

// Names from the board, the drop file and the door are shown as written: a pipe colour code
// in a board's name is part of the name, not the toolkit's markup.
TEST_F(DoorExitTest, NamesInTheGoodbyeAreShownAsWritten) {
  for (const int ansi : {-1, 0}) {
    line->sent.clear();
    OpenComm(1, 0, 8, 0, 0, 3);
    Door.AnsiMode = static_cast<std::int16_t>(ansi);
    // Pipe codes, tildes and braces must come out as literal characters, with ANSI on and off.
    Door.BbsName = "|09Lagoon |15Side";
    Door.DoorTitle = "~REEF~ WALL";
    Door.FirstName = "{Ann}";
    Door.DropFileType = kDoorSys;
    Door.DropFilePath = Folder() + "/DOOR.SYS";
    Door.HangUpOnExit = 1;  // the goodbye, then the log-off's thanks
    Exit("Y");
    Screen screen;
    screen.FeedCp437(line->sent);
    EXPECT_TRUE(screen.Contains("Thank you for using ~REEF~ WALL")) << screen.Dump();
    EXPECT_TRUE(screen.Contains("Please wait while |09Lagoon |15Side reloads.")) << screen.Dump();
    EXPECT_TRUE(screen.Contains("Thanks for calling, {Ann}!")) << screen.Dump();
  }
}

TEST_F(DoorExitTest, PlainGoodbyeLinesAreCentredHalfToEven) {
  Door.AnsiMode = 0;
  // Worked: "Thank you for using " is 20 characters, so a 10-letter title makes a 30-character
  // line and (80 - 30) / 2 = 25 blanks. Lines of 31 and 33 characters give 24.5 and 23.5, both
  // rounded to the even 24. A 90-character line still gets one blank.
  struct Case {
    std::string title;
    std::size_t blanks;
  } cases[] = {{std::string(10, 'T'), 25}, {std::string(11, 'T'), 24}, {std::string(12, 'T'), 24},
               {std::string(13, 'T'), 24}, {std::string(14, 'T'), 23}, {std::string(70, 'T'), 1}};
  for (const Case& c : cases) {
    line->sent.clear();
    OpenComm(1, 0, 8, 0, 0, 3);
    Door.DoorTitle = c.title;
    Exit("Y");
    std::string expected = "\r\n" + std::string(c.blanks, ' ') + "Thank you for using " + c.title;
    EXPECT_NE(line->sent.find(expected), std::string::npos) << c.title.size() << ": " << line->sent;
    // With no extra blank in front of the expected text, the count of blanks is exact.
    EXPECT_EQ(line->sent.find(" " + expected.substr(2)), std::string::npos) << c.title.size();
  }
}

TEST_F(DoorExitTest, ALocalStartOnlyReturnsToDos) {
  // Started with the LOCAL word, both Y and G just print the return-to-DOS line.
  for (const char* mode : {"Y", "G"}) {
    CloseComm();
    StartLocalCall();
    SetCommandLine({"LOCAL"});
    Door.DropFileType = kDoorSys;
    Door.DropFilePath = Folder() + "/DOOR.SYS";
    console.clear();
    EXPECT_EQ(Exit(mode), 0) << mode;
    EXPECT_NE(console.find("\r\nReturning you to DOS\r\n"), std::string::npos) << mode;
    for (const char* other : {"Thank", "Minutes", "Error"}) {
      EXPECT_EQ(console.find(other), std::string::npos) << mode << " " << other;
    }
    EXPECT_EQ(line->sent, "") << mode;
    // A local start writes nothing back to the drop file.
    EXPECT_FALSE(Exists("DOOR.SYS")) << mode;
  }
}

TEST_F(DoorExitTest, LoggingOffSetsItsExitCodeByDropFileKind) {
  struct Case {
    std::int16_t kind;
    const char* file;
    int code;
  } cases[] = {{kCallInfoBbs, "CALLINFO.BBS", 1},
               {kUserInfoDat, "USERINFO.DAT", 1},
               {kDoorSys, "DOOR.SYS", 62},
               {kChainTxt, "CHAIN.TXT", 62}};
  // CALLINFO.BBS and USERINFO.DAT log off with code 1, DOOR.SYS and CHAIN.TXT with 62.
  for (const Case& c : cases) {
    CloseComm();
    StartLocalCall();  // a local logon from the drop file: nothing goes to the line
    Door.DropFileType = c.kind;
    Door.DropFilePath = Folder() + "/" + c.file;
    Door.HangUpOnExit = 0;
    line->sent.clear();
    console.clear();
    EXPECT_EQ(Exit("g"), c.code) << c.file;
    // Logging off turns HangUpOnExit on, whatever its value before.
    EXPECT_EQ(Door.HangUpOnExit, 1) << c.file;
    EXPECT_NE(console.find("Minutes Used: 12"), std::string::npos) << c.file;
    EXPECT_NE(console.find("Thanks for calling, Ann!"), std::string::npos) << c.file;
    EXPECT_EQ(line->sent, "") << c.file;
  }
}

TEST_F(DoorExitTest, UserInfoBoardsGetTheDoorSysBesideIt) {
  Door.DropFileType = kUserInfoDat;
  Door.DropFilePath = Folder() + "/USERINFO.DAT";
  Door.UserInfoWriteBack = 0;
  Exit("G");
  // The path stays on USERINFO.DAT, UserInfoLine16 becomes "Y", and a DOOR.SYS is written in the
  // same folder while USERINFO.DAT itself is not created.
  EXPECT_EQ(Door.DropFilePath, Folder() + "/USERINFO.DAT");
  EXPECT_EQ(Door.UserInfoLine16, "Y");
  EXPECT_TRUE(Exists("DOOR.SYS"));
  EXPECT_FALSE(Exists("USERINFO.DAT"));
}

TEST_F(DoorExitTest, HangingUpSendsAth1OnlyToAModem) {
  for (bool modem : {false, true}) {
    OpenComm(1, 0, 8, 0, 0, 3);
    EnableCarrierEvent(true);
    line->modem = modem;
    line->sent.clear();
    line->dtrChanges.clear();
    Door.HangUpOnExit = 0;
    Exit("G");
    // DTR goes low, then high again ("01"), for a modem and for a plain line alike.
    EXPECT_EQ(line->dtrChanges, "01") << modem;
    EXPECT_EQ(line->sent.find("ATH1") != std::string::npos, modem) << modem;
    if (modem) {
      // ATH1 and its CRLF are the last bytes sent to a modem.
      EXPECT_EQ(line->sent.substr(line->sent.size() - 6), "ATH1\r\n");
    }
    // The carrier event is left disarmed after the hang-up.
    EXPECT_FALSE(CarrierEventEnabled()) << modem;
  }
}

// Logging off drops the line, with pauses around DTR's drop; a caller who has hung up is gone
// already, and the exit waits for nothing.
TEST_F(DoorExitTest, LoggingOffPausesOnlyToDropALineStillUp) {
  struct Case {
    bool callerThere;
    const char* dtrChanges;
    int seconds;
  } cases[] = {{true, "01", 8}, {false, "", 0}};
  // With the caller there, DTR drops and the pauses take 8 seconds on the fake clock. With the
  // carrier gone, DTR is left alone and no time passes. The drop file is written back in both
  // cases.
  for (const Case& c : cases) {
    OpenComm(1, 0, 8, 0, 0, 3);
    EnableCarrierEvent(true);
    line->carrier = c.callerThere;
    line->dtrChanges.clear();
    Door.HangUpOnExit = 0;
    Door.DropFileType = kDoorSys;
    Door.DropFilePath = Folder() + "/DOOR.SYS";
    ::unlink(Door.DropFilePath.c_str());
    const std::int32_t before = SecondsNow();
    EXPECT_EQ(Exit("G"), 62) << c.callerThere;
    EXPECT_EQ(line->dtrChanges, c.dtrChanges) << c.callerThere;
    EXPECT_EQ(SecondsNow() - before, c.seconds) << c.callerThere;
    // The file was removed beforehand, so finding it shows this exit wrote it.
    EXPECT_TRUE(Exists("DOOR.SYS")) << c.callerThere;
    EXPECT_FALSE(CommOpen()) << c.callerThere;
  }
}

TEST_F(DoorExitTest, AnUnknownDropFileKindIsReportedLocally) {
  // Kind 0 matches no drop file.
  Door.DropFileType = 0;
  std::int32_t before = SecondsNow();
  EXPECT_EQ(Exit("N"), 0);
  std::size_t words = console.find("Error writing System File!!");
  ASSERT_NE(words, std::string::npos);
  // The bell comes before the message, and a 4-second pause follows.
  EXPECT_LT(console.find('\a'), words);
  EXPECT_EQ(SecondsNow() - before, 4);
}

TEST_F(DoorExitTest, APendingErrorIsLoggedWithAtLine) {
  // The 0 appears as the line number in the log entry.
  SetPendingError(53, 0);
  Exit("N");
  EXPECT_EQ(ReadFile("GATEPOST.ERR"),
            "Gatepost: ERROR #  53  AT LINE  0  ON 01-15-1994 AT 14:05:00\r\n");
}

// Output is held to leave in one write; at the exit it leaves before the drop file is written
// back, whose syncs take milliseconds.
TEST_F(DoorExitTest, WhatTheCallerWasShownLeavesBeforeTheDropFileIsWrittenBack) {
  Door.DropFileType = kDoorSys;
  Door.DropFilePath = Folder() + "/DOOR.SYS";
  auto watching = std::make_unique<LineWatchingForAFile>(Door.DropFilePath);
  LineWatchingForAFile* watched = watching.get();
  line = watched;
  UseCallerLine(std::move(watching));
  // Gathering holds every write until it is switched off.
  GatherOutput(true);
  Display("the end of the last screen", 7, 0);
  EXPECT_EQ(line->sent, "") << "held";
  Exit("Y");
  // Gathering is switched off again so that later writes go straight through.
  GatherOutput(false);
  EXPECT_TRUE(Exists("DOOR.SYS"));
  // Both the last screen and the goodbye are in sentBefore, so they left before DOOR.SYS was
  // created.
  for (const char* shown : {"the end of the last screen", "Please wait while"})
    EXPECT_NE(watched->sentBefore.find(shown), std::string::npos) << shown;
}

TEST_F(DoorExitTest, ACarrierLostDuringTheGoodbyeReentersOnceWithoutMessages) {
  // The carrier drops once "Thank you for using" has been sent.
  auto dropping = std::make_unique<LineDroppingAfter>("Thank you for using");
  line = dropping.get();
  UseCallerLine(std::move(dropping));
  EXPECT_EQ(Exit("Y"), 0);
  // The carrier loss is reported once and the goodbye is not repeated; "Please wait while" never
  // appears, and the line is closed only once.
  EXPECT_EQ(Occurrences(console, "Carrier lost ..."), 1);
  EXPECT_EQ(Occurrences(console, "Thank you for using"), 1);
  EXPECT_EQ(Occurrences(console, "Please wait while"), 0);
  EXPECT_EQ(line->closes, 1);
}

}  // namespace
}  // namespace gatepost::testing
