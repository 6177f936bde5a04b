/*
 * These tests check ClearField, SendMusic and OfferTopTen during a remote call whose door short
 * name is " LAGOON ". Caller() replays only the bytes sent since its last call into one Screen, so
 * checks made one after another see the caller's screen build up. WriteList writes a list file and
 * a LAGOON.BUL bulletin naming it; OfferTopTen reads that bulletin to find the list.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>
#include <gatepost/toolkit_extras.h>

#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

class ToolkitExtrasTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartRemoteCall();
    Door.DoorShortName = " LAGOON ";
    Door.MinutesLeft = 60;
    Door.DoorStartMinutes = 14 * 60 + 5;
  }

  // fed_ marks how much of line->sent has been replayed already. line->sent must not shrink below
  // fed_ between calls, because substr throws std::out_of_range when its start is past the end.
  Screen& Caller() {
    caller_.FeedCp437(line->sent.substr(fed_));
    fed_ = line->sent.size();
    return caller_;
  }

  bool Exists(const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }

  // A list file of `count` lines and the bulletin that names it.
  void WriteList(int count) {
    // Each line reads "Line i of the list". The bulletin holds the list's file name followed by
    // CRLF.
    std::string list;
    for (int i = 1; i <= count; ++i)
      list += "Line " + std::to_string(i) + " of the list\r\n";
    WriteFile("topten.lst", list);
    WriteFile("LAGOON.BUL", "topten.lst\r\n");
  }

 private:
  Screen caller_;
  std::size_t fed_ = 0;
};

// Row 5 is refilled with 30 X's before each case. The field's first blank column is endCol - width
// + 1.
TEST_F(ToolkitExtrasTest, ClearFieldBlanksTheCellsEndingAtTheColumn) {
  struct FieldCase {
    int endCol;
    int width;
    int widthAfter;
    int firstBlank;
  };
  // A width of 15 ending at column 10 is cut to 10 and blanks columns 1–10. A width of 4 blanks
  // columns 7–10. A width of 0 blanks nothing and leaves the cursor at column 11. Both the door's
  // cursor and the caller's cursor end on the first blank cell.
  const FieldCase cases[] = {{10, 15, 10, 1}, {10, 4, 4, 7}, {20, 20, 20, 1}, {10, 0, 0, 11}};
  for (const FieldCase& c : cases) {
    SCOPED_TRACE("end " + std::to_string(c.endCol) + " width " + std::to_string(c.width));
    Display(std::string(30, 'X'), 7, 0, 0, 0, 5, 1);
    int width = c.width;
    ClearField(5, c.endCol, width);
    EXPECT_EQ(width, c.widthAfter);
    Screen& caller = Caller();
    EXPECT_EQ(caller.Text(5, 1, 30), std::string(c.firstBlank - 1, 'X') +
                                         std::string(c.widthAfter, ' ') +
                                         std::string(30 - c.endCol, 'X'));
    EXPECT_EQ(Door.CursorRow, 5);
    EXPECT_EQ(Door.CursorCol, c.firstBlank);
    EXPECT_EQ(caller.CursorRow(), 5);
    EXPECT_EQ(caller.CursorCol(), c.firstBlank);
  }
}

// A width given as a literal cannot be written back, and the cursor still goes to column 1.
TEST_F(ToolkitExtrasTest, ClearFieldLeavesAConstantWidthAlone) {
  ClearField(5, 10, 15);
  EXPECT_EQ(Door.CursorCol, 1);
}

// A negative width and a negative end column each end the run with error 5. The error file is
// removed first, so each case reads only its own entry.
TEST_F(ToolkitExtrasTest, ANegativeWidthIsARunTimeError) {
  for (auto [endCol, width] : {std::pair{10, -1}, std::pair{-3, 5}}) {
    SCOPED_TRACE("end " + std::to_string(endCol) + " width " + std::to_string(width));
    ::unlink("GATEPOST.ERR");
    EXPECT_THROW(ClearField(5, endCol, width), ProgramEnded);
    EXPECT_NE(ReadFile("GATEPOST.ERR").find("#  5 "), std::string::npos);
  }
}

// The music string is wrapped in "\x1b[M" and 0x0E and sent to the line only.
TEST_F(ToolkitExtrasTest, SendMusicGoesToTheCallerAlone) {
  SendMusic("T120 O3 CDE");
  EXPECT_EQ(line->sent, "\x1b[MT120 O3 CDE\x0e");
  EXPECT_EQ(console, "");
}

// "123456789" names no existing list. The bulletin is then deleted, and a red (colour 12) notice
// with a bell appears at row 3, column 21.
TEST_F(ToolkitExtrasTest, ABrokenBulletinIsDeletedAndTheCallerTold) {
  WriteFile("lagoon.bul", "123456789");  // found whatever its case
  TypeRemote("\r");
  OfferTopTen("N");
  EXPECT_FALSE(Exists("lagoon.bul"));
  const std::size_t sorry = line->sent.find("Sorry, couldn't find the Top Ten List!");
  ASSERT_NE(sorry, std::string::npos);
  EXPECT_NE(line->sent.find('\a', sorry), std::string::npos) << "with the bell";
  Screen caller;
  caller.FeedCp437(line->sent);
  EXPECT_EQ(caller.Text(3, 21, 38), "Sorry, couldn't find the Top Ten List!") << caller.Dump();
  EXPECT_EQ(caller.Cell(3, 21).fg, 12);
}

// With "N" the question is skipped and all 14 lines are shown. TopTenPath takes the name read from
// the bulletin, and the bulletin stays.
TEST_F(ToolkitExtrasTest, WithoutAskingTheListIsShownInItsColours) {
  WriteList(14);
  TypeRemote("\r");
  OfferTopTen("N");
  EXPECT_EQ(line->sent.find("Would you like"), std::string::npos);
  EXPECT_EQ(Door.TopTenPath, "topten.lst");
  EXPECT_TRUE(Exists("LAGOON.BUL"));
  Screen& caller = Caller();
  // Each row has its own colour: rows 1–4 differ, rows 5–13 are 11 and row 14 is 14.
  const int colours[] = {15, 10, 14, 12, 11, 11, 11, 11, 11, 11, 11, 11, 11, 14};
  for (int row = 1; row <= 14; ++row) {
    EXPECT_EQ(caller.Row(row), "Line " + std::to_string(row) + " of the list") << caller.Dump();
    EXPECT_EQ(caller.Cell(row, 1).fg, colours[row - 1]) << "row " << row;
  }
}

// With "y" the question is asked first. "n" in either case declines, and any other key shows the
// list. When the list is shown an extra Enter is queued.
TEST_F(ToolkitExtrasTest, AskingFirstTakesNoForAnAnswer) {
  struct AskCase {
    int ansiMode;
    std::string answer;
    bool shown;
  };
  const AskCase cases[] = {{-1, "n", false}, {-1, "N", false}, {-1, "y", true},
                           {-1, "\r", true}, {0, "n", false},  {0, "x", true}};
  for (const AskCase& c : cases) {
    SCOPED_TRACE("AnsiMode " + std::to_string(c.ansiMode) + " answer " + c.answer);
    WriteList(14);
    Door.AnsiMode = static_cast<std::int16_t>(c.ansiMode);
    line->sent.clear();
    TypeRemote(c.answer);
    if (c.shown) TypeRemote("\r");
    OfferTopTen("y");
    const std::string question = "Would you like to see the Top Ten List? [Y/n] > ";
    // With ANSI the question appears at row 11, column 16 in colour 14. Without ANSI it is sent
    // after 16 spaces.
    if (c.ansiMode == -1) {
      Screen caller;
      caller.FeedCp437(line->sent.substr(0, line->sent.find(question) + question.size()));
      EXPECT_EQ(caller.Text(11, 16, 48), question) << caller.Dump();
      EXPECT_EQ(caller.Cell(11, 16).fg, 14);
    } else {
      EXPECT_NE(line->sent.find(std::string(16, ' ') + question), std::string::npos);
    }
    EXPECT_EQ(line->sent.find("Line 1 of the list") != std::string::npos, c.shown);
  }
}

// All 13 lines are sent before the run ends with error 62.
TEST_F(ToolkitExtrasTest, AShortListEndsTheRunThroughTheErrorTrap) {
  WriteList(13);
  EXPECT_THROW(OfferTopTen("N"), ProgramEnded);
  EXPECT_NE(line->sent.find("Line 13 of the list"), std::string::npos);
  EXPECT_NE(ReadFile("GATEPOST.ERR").find("#  62 "), std::string::npos);
}

TEST_F(ToolkitExtrasTest, NoBulletinAndNoListEndsTheRunThroughTheErrorTrap) {
  EXPECT_THROW(OfferTopTen("N"), ProgramEnded);
  EXPECT_FALSE(ReadFile("GATEPOST.ERR").empty());
}

}  // namespace
}  // namespace gatepost::testing
