/*
 * Tests the screen-control calls against what a remote caller receives (`line->sent`) and what the
 * local console shows (`console`). ClearScreen is checked for normalising its background argument
 * in place, sending a form feed without ANSI, and redrawing the status rows locally. NewLines is
 * checked for holding the cursor row at the bottom, and ClrEol for its accepted ranges. Each test
 * starts from the remote call set up by the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include <gatepost/door_record.h>
#include <gatepost/screen_control.h>

#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

class ScreenControlTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartRemoteCall();
    Door.UserName = "Ann Smith";
    Door.NodeNumber = 2;
  }
};

TEST_F(ScreenControlTest, ClearScreenNormalisesTheBackground) {
  // Each case gives the background passed in, the value ClearScreen writes back into it, and the
  // bytes sent. Out-of-range values reduce modulo 8 (9 → 1, 20 → 4, 31 → 7, 40 → 0), but -2 is
  // left as it is.
  struct Case {
    int bg, normalised;
    const char* sequence;
  } cases[] = {{9, 1, "\x1b[1;37;44m\x1b[2J"},  {40, 0, "\x1b[1;37;40m\x1b[2J"},
               {20, 4, "\x1b[1;37;41m\x1b[2J"}, {31, 7, "\x1b[1;37;47m\x1b[2J"},
               {3, 3, "\x1b[1;37;46m\x1b[2J"},  {-2, -2, "\x1b[1;37;40m\x1b[2J"}};
  // The sent background code is not 40 plus the index: 1 sends 44, 4 sends 41 and 3 sends 46.
  for (const Case& c : cases) {
    line->sent.clear();
    Door.CursorRow = 9;
    Door.CursorCol = 9;
    int bg = c.bg;
    ClearScreen(bg);
    EXPECT_EQ(bg, c.normalised) << c.bg;
    EXPECT_EQ(line->sent, c.sequence) << c.bg;
    EXPECT_EQ(Door.CursorRow, 1);
    EXPECT_EQ(Door.CursorCol, 1);
  }
}

TEST_F(ScreenControlTest, ClearScreenSendsAFormFeedWithoutAnsi) {
  Door.AnsiMode = 0;
  ClearScreen(0);
  EXPECT_EQ(line->sent, "\f");
}

// Rows 24 and 25 hold the status bar, so they keep background 7 and the user name after a clear
// with background 1.
TEST_F(ScreenControlTest, ClearScreenClearsLocallyAndRedrawsTheStatusRows) {
  Console().WriteCells(5, 1, "old text", 7);
  ClearScreen(1);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Row(5), "");
  EXPECT_EQ(local.Cell(5, 1).bg, 1);
  EXPECT_EQ(local.Cell(24, 40).bg, 7);
  EXPECT_EQ(local.Cell(25, 40).bg, 7);
  EXPECT_NE(local.Row(24).find("Ann Smith"), std::string::npos);
  EXPECT_EQ(local.CursorRow(), 1);
  EXPECT_EQ(local.CursorCol(), 1);
}

// Starting at row 22, three new lines would go past row 23, so the row stays at 23.
TEST_F(ScreenControlTest, NewLinesHoldTheRowAtTheBottom) {
  Door.CursorRow = 22;
  Door.CursorCol = 40;
  NewLines(3);
  EXPECT_EQ(line->sent, "\r\n\r\n\r\n\r\n\r\n");
  EXPECT_EQ(Door.CursorRow, 23);
  EXPECT_EQ(Door.CursorCol, 1);
}

TEST_F(ScreenControlTest, NoNewLinesLeaveTheColumn) {
  Door.CursorCol = 40;
  NewLines(0);
  NewLines(-2);
  EXPECT_EQ(Door.CursorCol, 40);
  EXPECT_EQ(line->sent, "");
}

TEST_F(ScreenControlTest, NewLinesInLocalModeSendNothing) {
  CloseComm();
  Door.LocalMode = 1;
  Door.CursorRow = 23;
  NewLines(2);
  EXPECT_EQ(line->sent, "");
  EXPECT_EQ(Door.CursorRow, 23);
}

// Only rows 1 to 23 and columns 1 to 79 are accepted; anything outside them changes nothing on
// either screen.
TEST_F(ScreenControlTest, ClrEolOutOfRangeDoesNothing) {
  struct Case {
    int row, col;
  } cases[] = {{24, 5}, {0, 5}, {5, 80}, {5, 0}};
  for (const Case& c : cases) {
    Door.CursorRow = 3;
    Door.CursorCol = 4;
    ClrEol(c.row, c.col, 0);
    EXPECT_EQ(line->sent, "");
    EXPECT_EQ(console, "");
    EXPECT_EQ(Door.CursorRow, 3);
    EXPECT_EQ(Door.CursorCol, 4);
  }
}

TEST_F(ScreenControlTest, ClrEolMovesTheCallerAndErases) {
  ClrEol(6, 10, 2);
  EXPECT_EQ(line->sent, "\x1b[6;10f\x1b[0;30;40m\x1b[0m\x1b[1;37;42m\x1b[0K");
  EXPECT_EQ(Door.CursorRow, 6);
  EXPECT_EQ(Door.CursorCol, 10);
  line->sent.clear();
  // The erase goes out whatever the caller's terminal.
  Door.AnsiMode = 0;
  ClrEol(6, 10, 0);
  EXPECT_EQ(line->sent, "\x1b[1;37;40m\x1b[0K");
}

// Erasing from column 10 keeps the first nine cells of the row.
TEST_F(ScreenControlTest, ClrEolClearsTheLocalLine) {
  Console().WriteCells(6, 1, std::string(80, 'x'), 7);
  ClrEol(6, 10, 0);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Row(6), std::string(9, 'x'));
}

}  // namespace
}  // namespace gatepost::testing
