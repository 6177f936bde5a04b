/*
 * Tests the door's low-level helpers: attribute packing, the 8x8 font and the banner text BigText
 * draws with it, Delay and the waits under it, local-key pauses, the reported DOS version, exit
 * codes, file existence and local backspace. Drawing tests replay the captured console output into
 * a Screen and check its cells. Timing tests read the fixture's fake clock as milliseconds of the
 * day, so a wait must last an exact span.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gatepost/big_text.h>
#include <gatepost/delay.h>
#include <gatepost/dos_version.h>
#include <gatepost/exit_code.h>
#include <gatepost/file_exists.h>
#include <gatepost/local_backspace.h>
#include <gatepost/make_attr.h>
#include <gatepost/runtime_error.h>

#include "door/lowlevel/font8x8.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/reported_dos_version.h"
#include "door/lowlevel/wait_sources.h"
#include "door/serial/comm_control.h"
#include "tests/support/door_test.h"
#include "tests/support/lent_line.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

using LowLevel = DoorTest;

// Milliseconds since midnight. It goes back to small values after midnight, so the midnight test
// checks the day separately.
long MillisecondsOfDay(const LocalTime& t) {
  return ((t.Hour * 60L + t.Minute) * 60L + t.Second) * 1000L + t.Millisecond;
}

TEST(MakeAttr, PacksColoursBlinkAndBackground) {
  struct Case {
    // The attribute is background times 16 plus foreground, and a foreground of 16 or more sets
    // blink bit 128. For example 28 on 1 gives 128 + 16 + 12 = 156, and 15 on 7 gives 112 + 15 =
    // 127.
    int fg, bg, attr;
  } cases[] = {{12, 0, 12}, {15, 7, 127}, {28, 0, 140}, {28, 1, 156},
               {0, 7, 112}, {7, 0, 7},    {14, 4, 78},  {0, 15, 240}};
  for (const Case& c : cases) {
    int stored = -1;
    EXPECT_EQ(MakeAttr(c.fg, c.bg, stored), c.attr) << c.fg << " on " << c.bg;
    EXPECT_EQ(stored, c.attr);
  }
}

TEST(Font8x8, ControlCharactersAreBlankAndPrintablesAreDrawn) {
  for (int c = 0; c < 256; ++c) {
    int dots = 0;
    for (unsigned char line : FontGlyph(static_cast<unsigned char>(c)))
      dots += line != 0;
    // Only codes 33 to 126 may have dots; space, controls and bytes from 127 up are blank.
    bool drawn = c > 32 && c < 127;
    EXPECT_EQ(dots > 0, drawn) << "character " << c;
  }
}

TEST(Font8x8, LettersDifferFromEachOther) {
  for (int a = 33; a < 127; ++a) {
    for (int b = a + 1; b < 127; ++b) {
      EXPECT_NE(FontGlyph(static_cast<unsigned char>(a)), FontGlyph(static_cast<unsigned char>(b)))
          << static_cast<char>(a) << " and " << static_cast<char>(b);
    }
  }
}

TEST_F(LowLevel, BigTextDrawsTheBannerInsideItsBox) {
  BigText("ERROR!", "", 8, 20, MakeAttr(12, 0));
  Screen screen;
  screen.Feed(console);
  int blocks = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      ScreenCell cell = screen.Cell(row, col);
      if (cell.text == " ") continue;
      ++blocks;
      // The box is 8 rows from row 8 and 6 glyphs times 8 columns, which is 48 columns from column
      // 20, ending at 67.
      EXPECT_TRUE(row >= 8 && row <= 15 && col >= 20 && col <= 67) << row << "," << col;
      EXPECT_EQ(cell.text, "█");
      EXPECT_EQ(cell.fg, 12);
      EXPECT_EQ(cell.bg, 0);
    }
  }
  // Every set dot of the font became one cell.
  int dots = 0;
  for (char c : std::string("ERROR!")) {
    // Every set bit in every row of each glyph must match one drawn cell.
    for (unsigned char scan : FontGlyph(static_cast<unsigned char>(c))) {
      for (int bit = 0; bit < 8; ++bit)
        dots += (scan >> bit) & 1;
    }
  }
  EXPECT_EQ(blocks, dots);
  // The E's top bar starts at the corner of the box.
  EXPECT_EQ(screen.Cell(8, 20).text, "█");
}

TEST_F(LowLevel, BigTextLeavesClearDotsAloneAndUsesTheDrawingCharacter) {
  Console().WriteCells(8, 1, std::string(80, '.'), 7);
  BigText("I", "#x", 8, 1, MakeAttr(10, 1));
  Screen screen;
  screen.Feed(console);
  const auto& glyph = FontGlyph('I');
  for (int col = 1; col <= 8; ++col) {
    // Bit 0x80 is the leftmost column. Clear dots must leave the dots underneath, and set ones are
    // drawn with "#".
    bool set = glyph[0] & (0x80 >> (col - 1));
    ScreenCell cell = screen.Cell(8, col);
    EXPECT_EQ(cell.text, set ? "#" : ".") << col;
    if (set) {
      EXPECT_EQ(cell.fg, 10);
      EXPECT_EQ(cell.bg, 1);
    }
  }
  // Column 9 lies past the 8-column glyph and keeps its dot.
  EXPECT_EQ(screen.Cell(8, 9).text, ".");
}

TEST_F(LowLevel, BigTextOfNothingDrawsNothing) {
  BigText("", "", 8, 20, 12);
  EXPECT_EQ(console, "");
}

TEST_F(LowLevel, DelayWaitsWholeSecondsOnTheClock) {
  long before = MillisecondsOfDay(clock.Now());
  // Zero and negative counts must not move the clock.
  Delay(0);
  EXPECT_EQ(MillisecondsOfDay(clock.Now()), before);
  Delay(2);
  EXPECT_EQ(MillisecondsOfDay(clock.Now()) - before, 2000);
  Delay(-3);
  EXPECT_EQ(MillisecondsOfDay(clock.Now()) - before, 2000);
}

// A clock that notes the time-out of every wait.
class NotingClock : public FakeClock {
 public:
  // Records each timeout, then leaves the wait itself to FakeClock.
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    return FakeClock::Poll(fds, count, timeoutMs);
  }
  std::vector<int> timeouts;
};

LocalTime handlerRanAt;
void NoteHandlerTime() {
  handlerRanAt = TheClock().Now();
}

TEST_F(LowLevel, DelaySleepsInOneWaitAndNoticesTheCallerHangingUpAtOnce) {
  NotingClock noting;
  UseClock(&noting);
  Delay(3);
  // Three seconds must pass in a single wait of 3000 ms, not in slices.
  EXPECT_EQ(noting.timeouts, std::vector<int>{3000});

  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  ResetComm();
  ForgetLentLine();
  SetLineChoice(LineChoice{LineChoice::Kind::Socket, ends[0], false});
  ASSERT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0);
  BindCarrierEvent(NoteHandlerTime);
  EnableCarrierEvent(true);
  // Closing the far end of the socket pair drops the line, which the carrier event must catch.
  close(ends[1]);
  const LocalTime start = noting.Now();
  handlerRanAt = LocalTime{};
  Delay(5);
  // The handler runs at the very start of the wait, yet the pause still lasts its full 5000 ms.
  EXPECT_EQ(MillisecondsOfDay(handlerRanAt), MillisecondsOfDay(start));
  EXPECT_EQ(MillisecondsOfDay(noting.Now()) - MillisecondsOfDay(start), 5000);
  ResetComm();
  SetLineChoice(LineChoice{});
  close(ends[0]);
  UseClock(&clock);
}

TEST_F(LowLevel, ARegisteredSourceIsServedWhileTheDoorWaits) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  int served = 0;
  const int id = RegisterWaitSource(pipeEnds[0], POLLIN, [&](short) {
    char byte;
    // Reading the byte stops the pipe being readable, so the source is served once.
    if (read(pipeEnds[0], &byte, 1) == 1) ++served;
  });
  ASSERT_EQ(write(pipeEnds[1], "s", 1), 1);
  const long before = MillisecondsOfDay(clock.Now());
  Delay(2);
  EXPECT_EQ(served, 1);
  EXPECT_EQ(MillisecondsOfDay(clock.Now()) - before, 2000) << "the pause still lasts its time";
  UnregisterWaitSource(id);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

// A timer runs once, from the wait that reaches its time, with or without descriptors watched
// beside the door's own; one cancelled never runs, and one started from a timer runs later.
TEST_F(LowLevel, AWaitTimerRunsOnceWhenDue) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  for (bool withSource : {false, true}) {
    // Id 0 stands for no source and is only unregistered when one was made.
    const int source = withSource ? RegisterWaitSource(pipeEnds[0], POLLIN, [](short) {}) : 0;
    const long start = MillisecondsOfDay(clock.Now());
    std::vector<long> ran;
    const auto note = [&](long tag) {
      ran.push_back(tag);
      ran.push_back(MillisecondsOfDay(clock.Now()) - start);
    };
    // The 30 ms timer starts a 200 ms one from inside itself, which runs at 230 ms. The cancelled
    // 20 ms timer never runs.
    StartWaitTimer(30, [&] {
      note(1);
      StartWaitTimer(200, [&] { note(2); });
    });
    CancelWaitTimer(StartWaitTimer(20, [&] { note(3); }));
    Delay(1);
    EXPECT_EQ(ran, (std::vector<long>{1, 30, 2, 230})) << (withSource ? "with a source" : "alone");
    EXPECT_EQ(MillisecondsOfDay(clock.Now()) - start, 1000) << "the pause still lasts its time";
    if (withSource) UnregisterWaitSource(source);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST_F(LowLevel, DelayCrossesMidnight) {
  clock.Set(LocalTime{1994, 1, 15, 23, 59, 59, 500});
  // Two seconds from 23:59:59.500 gives 00:00:01.500 on the next day.
  Delay(2);
  LocalTime now = clock.Now();
  EXPECT_EQ(now.Day, 16);
  EXPECT_EQ(MillisecondsOfDay(now), 1500);
}

TEST_F(LowLevel, APauseEndsEarlyOnALocalKeyAndTakesIt) {
  TypeLocal("x");
  long before = MillisecondsOfDay(clock.Now());
  // A key already waiting ends the pause at once and is taken. The second pause has no key and
  // lasts its full 5 s.
  PauseForLocalKey(5);
  EXPECT_EQ(MillisecondsOfDay(clock.Now()), before);
  EXPECT_EQ(Keyboard().NextKey(), "");
  PauseForLocalKey(5);
  EXPECT_EQ(MillisecondsOfDay(clock.Now()) - before, 5000);
}

TEST_F(LowLevel, DosVersionPassesAndReportsOneForZero) {
  int major = 0;
  int minor = 0;
  DosVersion(major, minor);
  EXPECT_GE(major, 3);
  // Reporting 0.0 makes DosVersion answer major 1.
  SetReportedDosVersion(0, 0);
  DosVersion(major, minor);
  EXPECT_EQ(major, 1);
}

TEST_F(LowLevel, TheLastExitCodeRecordedCounts) {
  SetExitCode(62);
  SetExitCode(1);
  try {
    // EndProgram throws ProgramEnded carrying the last code set, and does not return.
    EndProgram();
    FAIL() << "EndProgram returned";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.ExitCode, 1);
  }
}

TEST_F(LowLevel, FileExistsOnlyForReadableFiles) {
  WriteFile("RESOURCE.DAT", "x");
  WriteFile("secret.dat", "x");
  ::chmod("secret.dat", 0);
  ::mkdir("folder", 0755);
  // Found is reported as -1 and not found as 0; folders and empty names count as not found.
  EXPECT_EQ(FileExists("RESOURCE.DAT"), -1);
  EXPECT_EQ(FileExists("resource.dat"), -1);  // found case-blind in its folder
  EXPECT_EQ(FileExists(Folder() + "/RESOURCE.DAT"), -1);
  EXPECT_EQ(FileExists(""), 0);
  EXPECT_EQ(FileExists("folder"), 0);
  EXPECT_EQ(FileExists("MISSING.DAT"), 0);
  EXPECT_EQ(FileExists("nowhere/RESOURCE.DAT"), 0);
  // The unreadable-file check is skipped for root, who can read any file.
  if (::geteuid() != 0) {
    EXPECT_EQ(FileExists("secret.dat"), 0);
  }
}

TEST_F(LowLevel, LocalBackspaceBlanksTheCellBefore) {
  struct Case {
    int row, col;            // cursor before
    int blankRow, blankCol;  // cell blanked and reported
  } cases[] = {{5, 10, 5, 9}, {5, 1, 4, 80}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    console.clear();
    Console().WriteCells(c.blankRow, c.blankCol, "Z", 7);
    Console().MoveCursor(c.row, c.col);
    int row = 0;
    int col = 0;
    LocalBackspace(row, col);
    EXPECT_EQ(row, c.blankRow);
    EXPECT_EQ(col, c.blankCol);
    Screen screen;
    screen.Feed(console);
    EXPECT_EQ(screen.Cell(c.blankRow, c.blankCol).text, " ") << c.row << "," << c.col;
  }
}

}  // namespace
}  // namespace gatepost::testing
