/*
 * Checks the runtime-error trap. It covers the message looked up by error number, the two log-line
 * formats and the one-line printing of a cause. It also covers what Guarded does when its body
 * raises: the message is shown locally, a line is appended to GATEPOST.ERR, there is a pause, and
 * the program ends through a ProgramEnded exception with exit code 0. Only the Core group draws a
 * banner, and nothing is sent to the caller.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/exit_code.h>
#include <gatepost/runtime_error.h>

#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

class ErrorTrapTest : public DoorTest {
 protected:
  // Runs a body that fails under a group's trap; gives the exit code.
  int Fail(TrapGroup group, int number) {
    // The trap is expected to end the program by throwing. If Guarded returns instead, the test
    // fails and -1 is given.
    try {
      Guarded(group, [&] { RaiseError(number); });
    } catch (const ProgramEnded& ended) {
      return ended.ExitCode;
    }
    ADD_FAILURE() << "the trap returned";
    return -1;
  }
};

TEST(ErrorMessage, LooksTheNumberUp) {
  struct Case {
    int number;
    const char* text;
  } cases[] = {{1, "NEXT without FOR"},     {6, "Overflow"},
               {53, "File not found"},      {55, "File already OPEN"},
               {58, "File Already Exists"}, {62, "Input Past End"},
               {68, "Device unavailable"},  {75, "Path/File access error"},
               {76, "Path not found"},      {27, "Undefined error"},
               {0, "Undefined error"},      {-5, "Undefined error"}};
  // Numbers with no message, including 0 and negatives, give "Undefined error".
  for (const Case& c : cases)
    EXPECT_EQ(ErrorMessage(c.number), c.text) << c.number;
}

// A number prints with a trailing blank, and a non-negative one also gets a leading blank where
// its sign would go. So 0 becomes " 0 " after "Line", while -3 becomes "-3 " right after it.
TEST(ErrorLogLine, UsesThePrintFormOfBothNumbers) {
  EXPECT_EQ(ErrorTrapLogLine(62, 0, "12-05-1993", "09:15:00"),
            "Gatepost: ERROR #  62  in Line 0  ON 12-05-1993 AT 09:15:00\r\n");
  EXPECT_EQ(ErrorTrapLogLine(7, -3, "01-15-1994", "14:05:00"),
            "Gatepost: ERROR #  7  in Line-3  ON 01-15-1994 AT 14:05:00\r\n");
  EXPECT_EQ(DoorExitLogLine(62, 0, "12-05-1993", "09:15:00"),
            "Gatepost: ERROR #  62  AT LINE  0  ON 12-05-1993 AT 09:15:00\r\n");
}

// Control bytes (CR, LF, ESC, DEL) become '?'. The line is indented two blanks and ends in CRLF. A
// cause longer than kLongestCause is cut and followed by "...", and an empty cause gives no line.
TEST(ErrorCauseLine, IsOnePrintableIndentedLine) {
  const std::string longCause(kLongestCause + 1, 'x');
  struct Case {
    std::string cause;
    std::string line;
  } cases[] = {
      {"", ""},
      {"/srv/bbs/node9/DOOR.SYS: No such file or directory",
       "  /srv/bbs/node9/DOOR.SYS: No such file or directory\r\n"},
      {"DOOR.SYS line 15: \"1\r\n\x1b[2J\x7f\"", "  DOOR.SYS line 15: \"1???[2J?\"\r\n"},
      {longCause, "  " + longCause.substr(0, kLongestCause) + "...\r\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ErrorCauseLine(c.cause), c.line) << c.cause;
}

// The exit code set beforehand is replaced by 0. The message shows in red blinking (fg 12),
// "Aborting" in plain white (fg 15), and two bells sound. The error number stays pending.
TEST_F(ErrorTrapTest, ShowsTheMessageLogsAndEndsWithCodeZero) {
  SetExitCode(62);
  EXPECT_EQ(Fail(TrapGroup::Readers, 53), 0);
  EXPECT_EQ(ReadFile("GATEPOST.ERR"),
            "Gatepost: ERROR #  53  in Line 0  ON 01-15-1994 AT 14:05:02\r\n");
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Row(2), "File not found  Aborting.......");
  EXPECT_EQ(local.Cell(2, 1).fg, 12);
  EXPECT_TRUE(local.Cell(2, 1).blink);
  EXPECT_EQ(local.Cell(2, 17).fg, 15);
  EXPECT_FALSE(local.Cell(2, 17).blink);
  EXPECT_EQ(local.CursorRow(), 3);
  EXPECT_EQ(std::count(console.begin(), console.end(), '\a'), 2);
  EXPECT_EQ(PendingErrorNumber(), 53);
}

TEST_F(ErrorTrapTest, AppendsALinePerFailure) {
  Fail(TrapGroup::Game, 27);
  // The stamps fit a clock starting at second 0, with the log line written after each 2-second
  // pause. 14:05:00 + 2 = 14:05:02; then + 61 + 2 = 14:06:05.
  clock.Advance(61000);
  Fail(TrapGroup::Writers, 61);
  EXPECT_EQ(ReadFile("GATEPOST.ERR"),
            "Gatepost: ERROR #  27  in Line 0  ON 01-15-1994 AT 14:05:02\r\n"
            "Gatepost: ERROR #  61  in Line 0  ON 01-15-1994 AT 14:06:05\r\n");
  EXPECT_NE(console.find("Undefined error"), std::string::npos);
}

// The first failure advances the clock two seconds. After a local key is pressed, the second
// failure does not advance it at all.
TEST_F(ErrorTrapTest, PausesTwoSecondsUnlessAKeyIsPressed) {
  Fail(TrapGroup::ScreenOutput, 5);
  EXPECT_EQ(clock.Now().Second, 2);
  TypeLocal("x");
  Fail(TrapGroup::ScreenOutput, 5);
  EXPECT_EQ(clock.Now().Second, 2);
}

TEST_F(ErrorTrapTest, TheCoreGroupDrawsTheBannerFirst) {
  Fail(TrapGroup::Core, 53);
  Screen local;
  local.Feed(console);
  int blocks = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (local.Cell(row, col).text != "█") continue;
      ++blocks;
      // Every full block of the banner lies within rows 8–15 and columns 15–62 and is red.
      EXPECT_TRUE(row >= 8 && row <= 15 && col >= 15 && col <= 62) << row << "," << col;
      EXPECT_EQ(local.Cell(row, col).fg, 12);
    }
  }
  EXPECT_GT(blocks, 100);
  EXPECT_TRUE(local.Contains("File not found  Aborting......."));
  // Five seconds for the banner, two for the message.
  EXPECT_EQ(clock.Now().Second, 7);
}

TEST_F(ErrorTrapTest, OtherGroupsShowNoBanner) {
  for (TrapGroup group : {TrapGroup::ScreenOutput, TrapGroup::ClearToEol, TrapGroup::Readers,
                          TrapGroup::Writers, TrapGroup::Game}) {
    console.clear();
    Fail(group, 53);
    // These are the UTF-8 bytes of the full-block glyph used by the banner.
    EXPECT_EQ(console.find("\xe2\x96\x88"), std::string::npos);
  }
}

// Even with a remote call started, nothing reaches the line.
TEST_F(ErrorTrapTest, TellsTheCallerNothing) {
  StartRemoteCall();
  Fail(TrapGroup::Core, 57);
  EXPECT_EQ(line->sent, "");
}

// A folder where the log file should be makes the append fail, and the program still ends with
// code 0.
TEST_F(ErrorTrapTest, AnUnwritableLogStillEndsTheProgram) {
  ::mkdir("GATEPOST.ERR", 0755);
  EXPECT_EQ(Fail(TrapGroup::Game, 53), 0);
}

// The inner ScreenOutput trap takes the failure, so the outer Core banner is never drawn.
TEST_F(ErrorTrapTest, TheInnermostGroupHandlesTheFailure) {
  try {
    Guarded(TrapGroup::Core, [] { Guarded(TrapGroup::ScreenOutput, [] { RaiseError(6); }); });
    FAIL() << "the trap returned";
  } catch (const ProgramEnded&) {
  }
  EXPECT_EQ(console.find("\xe2\x96\x88"), std::string::npos);
  EXPECT_NE(console.find("Overflow"), std::string::npos);
}

}  // namespace
}  // namespace gatepost::testing
