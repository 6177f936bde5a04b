/*
 * Checks how StatusLine and SysopHelpLine draw the two-row bar on rows 24 and 25 of the sysop's
 * console. Each test sets fields of Door and calls a drawing routine. It then replays everything
 * written to the console into a Screen emulator and checks text, colours and cursor by row and
 * column. Row 24 carries the node, caller, door title, minutes used and time of call, and row 25
 * the last call date, level, times on, transfers, minutes left and clock. kStatusFull draws
 * everything, kStatusClock rewrites only the time fields, and SysopHelpLine swaps the bar for a
 * hot-key legend and back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/status_line.h>

#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

class StatusLineTest : public DoorTest {
 protected:
  // Starts a local call whose call time and door start are both 14:05, so the bar shows zero
  // minutes used until a test sets the clock.
  void SetUp() override {
    DoorTest::SetUp();
    StartLocalCall();
    Door.NodeNumber = 1;
    Door.UserName = "SysOp";
    Door.DoorTitle = "LAGOON QUIZ";
    // The version is appended straight after the title, so its leading blank is what separates the
    // two words in "LAGOON QUIZ 1.00".
    Door.DoorVersion = " 1.00";
    Door.MinutesLeft = 999;
    Door.TimeOfCall = "14:05";
    Door.TimeOfCallMinutes = 14 * 60 + 5;
    Door.DoorStartMinutes = 14 * 60 + 5;
    Door.LastDateCalled = "011594";
    Door.SecurityLevel = 100;
    Door.TimesOn = 7;
    Door.TotalUploads = 3;
    Door.TotalDownloads = 12;
    Door.CursorRow = 10;
    Door.CursorCol = 20;
  }

  // The local screen after everything written so far.
  void Look() {
    // A fresh Screen replays the whole console stream, so tests that draw several times clear
    // console first when only the latest draw should count.
    local.reset(new Screen());
    local->Feed(console);
  }
  std::string Text(int row, int col, int length) const { return local->Text(row, col, length); }
  // Columns 1 and 2 hold the node number in its own colours, so they are skipped. The cell at row
  // 24, column 74 is skipped only when it blinks, because it then holds the sysop-next flag.
  void ExpectBarColours(int row) const {
    for (int col = 3; col <= 79; ++col) {
      ScreenCell cell = local->Cell(row, col);
      if (row == 24 && col == 74 && cell.blink) continue;
      EXPECT_EQ(cell.fg, 0) << row << "," << col;
      EXPECT_EQ(cell.bg, 7) << row << "," << col;
    }
  }

  std::unique_ptr<Screen> local;
};

TEST_F(StatusLineTest, DrawsTheLocalCallsBar) {
  StatusLine(kStatusFull);
  Look();
  EXPECT_EQ(Text(24, 1, 2), "1 ");
  EXPECT_EQ(local->Cell(24, 1).fg, 14);
  EXPECT_EQ(local->Cell(24, 1).bg, 4);
  EXPECT_EQ(local->Cell(24, 2).bg, 4);
  EXPECT_EQ(Text(24, 3, 13), "(LOCAL) SysOp");
  EXPECT_EQ(Text(24, 31, 16), "LAGOON QUIZ 1.00");  // (79 - 16) / 2
  // Minutes used (zero here) and time of call end row 24; minutes left and the clock end row 25.
  EXPECT_EQ(Text(24, 71, 3), "  0");
  EXPECT_EQ(Text(24, 75, 5), "14:05");
  EXPECT_EQ(Text(25, 1, 1), "G");
  EXPECT_EQ(Text(25, 3, 10), "(011594)  ");
  EXPECT_EQ(Text(25, 15, 10), "Sec(0)=100");
  EXPECT_EQ(Text(25, 27, 24), "Times On= 7   Up:Dn=3:12");
  EXPECT_EQ(Text(25, 60, 9), "HOME=Help");
  EXPECT_EQ(Text(25, 71, 3), "999");
  EXPECT_EQ(Text(25, 75, 5), "14:05");
  EXPECT_EQ(local->Cell(25, 1).fg, 0);
  EXPECT_EQ(local->Cell(25, 1).bg, 7);
  EXPECT_EQ(local->Cell(24, 3).bg, 7);
  EXPECT_EQ(local->Cell(24, 31).fg, 0);
  // Drawing the bar puts the cursor back where SetUp left it.
  EXPECT_EQ(local->CursorRow(), 10);
  EXPECT_EQ(local->CursorCol(), 20);
  // The text window is rows 1..23 again, in light grey on black.
  EXPECT_EQ(Console().WindowBottom(), 23);
}

TEST_F(StatusLineTest, DrawsARemoteCallersBar) {
  Door.LocalMode = 0;
  Door.BaudRate = "38400";
  Door.ErrorCorrecting = -1;
  Door.UserName = "Ann Smith";
  Door.NodeNumber = 12;
  Door.AnsiMode = 0;
  Door.DropFileType = 1;
  Door.SysopNextFlag = "N";
  Door.TimesOn = 1234;
  Door.MinutesLeft = 2000;
  // Four minutes before the 14:05 clock, so the bar shows "  4" minutes used.
  Door.TimeOfCallMinutes = 14 * 60 + 5 - 4;
  Console().FillRow(24, 0x70);
  Console().FillRow(25, 0x70);
  StatusLine(kStatusFull);
  Look();
  EXPECT_EQ(Text(24, 1, 3), "12(");
  EXPECT_EQ(local->Cell(24, 2).bg, 4);
  EXPECT_EQ(Text(24, 3, 18), "(38400E) Ann Smith");
  EXPECT_EQ(Text(24, 71, 3), "  4");
  EXPECT_EQ(Text(24, 74, 1), "N");
  EXPECT_TRUE(local->Cell(24, 74).blink);
  // With these settings column 1 of row 25 shows A where the local call showed G.
  EXPECT_EQ(Text(25, 1, 1), "A");
  EXPECT_EQ(Text(25, 27, 26), "Times On=1,234  Up:Dn=3:12");
  // A MinutesLeft of 2000 does not fit the three-digit field and shows as 999.
  EXPECT_EQ(Text(25, 70, 4), " 999");
  ExpectBarColours(24);
  ExpectBarColours(25);
}

TEST_F(StatusLineTest, ALongNamePushesTheTitleRight) {
  Door.UserName = std::string(30, 'N');
  StatusLine(kStatusFull);
  Look();
  // The name ends in column 3 + 8 + 30 - 1 = 40; the title follows two columns after.
  EXPECT_EQ(Text(24, 43, 16), "LAGOON QUIZ 1.00");
}

TEST_F(StatusLineTest, PrintsTimesOnWithItsMasks) {
  struct Case {
    int times;
    const char* text;
  } cases[] = {{7, " 7 "}, {42, "42"}, {420, "420"}, {1234, "1,234"}, {12345, "12,345"}};
  for (const Case& c : cases) {
    console.clear();
    // Each case starts from a cleared console; the table gives the digits with their padding, with
    // a comma from the thousands up.
    Door.TimesOn = static_cast<std::int16_t>(c.times);
    StatusLine(kStatusFull);
    Look();
    std::string want = std::string("Times On=") + c.text + "  Up:Dn=";
    EXPECT_EQ(Text(25, 27, static_cast<int>(want.size())), want) << c.times;
  }
}

TEST_F(StatusLineTest, TheClockModeRedrawsOnlyTheTimeFields) {
  StatusLine(kStatusFull);
  Door.UserName = "Somebody Else";
  clock.Set(LocalTime{1994, 1, 15, 15, 30, 0, 0});
  StatusLine(kStatusClock);
  Look();
  EXPECT_EQ(Text(24, 3, 13), "(LOCAL) SysOp");
  // From 14:05 to 15:30 is 85 minutes used, and the remainder is 999 - 85 = 914, counted from
  // MinutesInDoor.
  EXPECT_EQ(Text(24, 71, 3), " 85");
  EXPECT_EQ(Text(25, 71, 3), "914");
  EXPECT_EQ(Text(25, 75, 5), "15:30");
  EXPECT_EQ(Door.MinutesUsed, 85);
  EXPECT_EQ(Door.MinutesInDoor, 85);
  EXPECT_EQ(Door.MinutesRemaining, 914);
}

TEST_F(StatusLineTest, MinutesStopAt999AndAtZero) {
  // Boards write seconds (15300) and placeholders on the minutes lines.
  for (int minutes : {1500, 15300, 1000}) {
    Door.MinutesLeft = static_cast<std::int16_t>(minutes);
    console.clear();
    StatusLine(kStatusClock);
    Look();
    EXPECT_EQ(Text(25, 69, 11), "  999 14:05") << minutes;
  }
  Door.MinutesLeft = 5;
  console.clear();
  StatusLine(kStatusClock);
  Look();
  EXPECT_EQ(Text(25, 71, 3), "  5");
  // The remainder is MinutesLeft - MinutesInDoor - TimeAdjust, here 5 - 0 - 10 = -5, which stops
  // at 0.
  Door.TimeAdjust = 10;
  StatusLine(kStatusClock);
  EXPECT_EQ(Door.MinutesRemaining, 0);
}

TEST_F(StatusLineTest, NoFieldPrintsPastItsColumns) {
  Door.BaudRate = "38400 BAUD,N,8,1 AND SOME MORE OF WHAT A BOARD WROTE ON ITS RATE LINE";
  Door.UserName = "A NAME AS LONG AS A BOARD WILL WRITE IT";
  Door.TimeOfCall = "14:05 and more";
  Door.LastDateCalled = "03/10/2025 extra";
  Door.SecurityLevel = -2147483647;
  Door.TimesOn = 32767;
  Door.TotalUploads = 2147483647;
  Door.TotalDownloads = 2147483647;
  Door.NodeNumber = 250;
  StatusLine(kStatusFull);
  Look();
  EXPECT_EQ(Text(24, 1, 2), "25");
  EXPECT_EQ(Text(24, 69, 11), "    0 14:05");
  // The long date is cut to twelve columns so "Sec" still starts at column 15, and the level
  // likewise ends at column 26 before "Times On".
  EXPECT_EQ(Text(25, 3, 13), "(03/10/2025 S");
  EXPECT_EQ(Text(25, 15, 13), "Sec(0)=-2147T");
  // The transfer counts fill columns 50 to 59 and stop where "HOME=Help" begins.
  EXPECT_EQ(Text(25, 27, 44), "Times On=32,767  Up:Dn=2147483647HOME=Help  ");
  EXPECT_EQ(Text(25, 69, 11), "  999 14:05");
}

TEST_F(StatusLineTest, CountsOnAfterMidnight) {
  Door.DoorStartMinutes = 23 * 60 + 50;
  Door.TimeOfCallMinutes = 23 * 60 + 40;
  Door.MinutesLeft = 60;
  clock.Set(LocalTime{1994, 1, 16, 0, 10, 0, 0});
  StatusLine(kStatusClock);
  // Past midnight the minutes count on from 1440: 00:10 is 1450, giving 1450 - 1430 = 20 in the
  // door, 1450 - 1420 = 30 used and 60 - 20 = 40 remaining.
  EXPECT_EQ(Door.NowMinutes, 1450);
  EXPECT_EQ(Door.MinutesInDoor, 20);
  EXPECT_EQ(Door.MinutesUsed, 30);
  EXPECT_EQ(Door.MinutesRemaining, 40);
}

TEST_F(StatusLineTest, WithTheScreenOffOnlyTheTimeMoves) {
  Door.ScreenOn = 0;
  clock.Set(LocalTime{1994, 1, 15, 14, 35, 0, 0});
  // With ScreenOn 0 the minutes are still computed (14:35 - 14:05 = 30 used, 999 - 30 = 969 left),
  // yet rows 24 and 25 stay empty.
  StatusLine(kStatusFull);
  EXPECT_EQ(Door.MinutesUsed, 30);
  EXPECT_EQ(Door.MinutesRemaining, 969);
  Look();
  EXPECT_EQ(local->Row(24), "");
  EXPECT_EQ(local->Row(25), "");
}

TEST_F(StatusLineTest, ShowsTheHotKeyLegendForTheUsualKinds) {
  Door.DropFileType = 3;
  Door.PrinterOn = -1;
  Door.CallerAlarm = -1;
  Door.CursorRow = 23;
  SysopHelpLine();
  // A second SysopHelpLine call, or a clock redraw, takes the legend down again.
  EXPECT_EQ(Door.HelpLineShown, 1);
  Look();
  EXPECT_EQ(Text(24, 1, 2), "1 ");
  EXPECT_EQ(local->Cell(24, 1).bg, 4);
  EXPECT_EQ(local->Row(24),
            "1  ↑ = Add Time     ↓ = Subtract Time     → = Add Level     ← = Subtract Level");
  EXPECT_EQ(local->Row(25),
            "  F3=Print[Y]  F4=Page[N]  F5=Shell  F7=Alarm[Y]  F8=Dump  F9=Display  F10=Chat");
  EXPECT_EQ(Text(24, 79, 1), " ");
  EXPECT_EQ(Text(24, 78, 1), "l");
  ExpectBarColours(24);
  ExpectBarColours(25);
}

TEST_F(StatusLineTest, ShowsTheAltKeysForPcboardKinds) {
  Door.DropFileType = 2;
  Door.PageBell = -1;
  SysopHelpLine();
  Look();
  EXPECT_EQ(local->Row(24),
            "1 ALT-N = NEXT   ALT-X = DOS    ↑ = Time+   ↓ = Time-   → = Level+   ← = Level-");
  // PageBell on shows Y in column 24, while PrinterOn keeps its N in column 12.
  EXPECT_EQ(Text(25, 24, 1), "Y");
  EXPECT_EQ(Text(25, 12, 1), "N");
}

TEST_F(StatusLineTest, TheLegendGoesAwayAgain) {
  SysopHelpLine();
  SysopHelpLine();
  EXPECT_EQ(Door.HelpLineShown, 0);
  Look();
  EXPECT_EQ(Text(24, 3, 13), "(LOCAL) SysOp");
  EXPECT_EQ(local->Row(25).find("F3=Print"), std::string::npos);
}

TEST_F(StatusLineTest, TheNextClockRedrawReplacesTheLegend) {
  SysopHelpLine();
  // With the legend up, a clock redraw brings back the full bar, not only its time fields.
  StatusLine(kStatusClock);
  EXPECT_EQ(Door.HelpLineShown, 0);
  Look();
  EXPECT_EQ(Text(24, 3, 13), "(LOCAL) SysOp");
  EXPECT_EQ(Text(25, 60, 9), "HOME=Help");
  EXPECT_EQ(local->Row(25).find("F3=Print"), std::string::npos);
}

}  // namespace
}  // namespace gatepost::testing
