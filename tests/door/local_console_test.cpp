/*
 * Tests the door's local keyboard and console. Keyboard tests put terminal bytes in with TypeLocal
 * or Feed, then check that NextKey, TakeFirst and DropTypedKeys give them back as whole keys, with
 * an extended key shown as the string ExtendedKey builds. Console tests write through Console().
 * They either replay all the captured output into a Screen to see what a terminal would show, or
 * compare the exact bytes sent. This covers the scroll window above the status rows, cursor
 * tracking, skipped repeated moves and when a colour is sent. UnreadConsole drives a LocalConsole
 * over a nonblocking pty that nobody reads, and the Cp437 tests check the glyph table against the
 * system's iconv.
 */
#include <fcntl.h>
#include <iconv.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "door/lowlevel/cp437.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "tests/support/door_test.h"
#include "tests/support/read_until_quiet.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

using LocalKeys = DoorTest;

// Each typed sequence must give exactly one key and then an empty queue, so a sequence broken into
// several keys fails the second check. The rows cover CSI and SS3 forms of one key, ESC plus a
// letter as an Alt key, the modified "\x1b[1;5A" still read as plain Up, DEL read as backspace,
// and a lone ESC kept as itself.
TEST_F(LocalKeys, TerminalSequencesBecomePcKeys) {
  struct Case {
    const char* typed;
    std::string key;
  } cases[] = {
      {"\x1b[A", ExtendedKey(scan::kUp)},
      {"\x1b[B", ExtendedKey(scan::kDown)},
      {"\x1b[C", ExtendedKey(scan::kRight)},
      {"\x1b[D", ExtendedKey(scan::kLeft)},
      {"\x1b[1~", ExtendedKey(scan::kHome)},
      {"\x1b[H", ExtendedKey(scan::kHome)},
      {"\x1bOH", ExtendedKey(scan::kHome)},
      {"\x1b[2~", ExtendedKey(scan::kIns)},
      {"\x1b[3~", ExtendedKey(scan::kDel)},
      {"\x1b[5~", ExtendedKey(scan::kPgUp)},
      {"\x1b[6~", ExtendedKey(scan::kPgDn)},
      {"\x1bOR", ExtendedKey(scan::kF3)},
      {"\x1bOS", ExtendedKey(scan::kF4)},
      {"\x1b[15~", ExtendedKey(scan::kF5)},
      {"\x1b[18~", ExtendedKey(scan::kF7)},
      {"\x1b[19~", ExtendedKey(scan::kF8)},
      {"\x1b[20~", ExtendedKey(scan::kF9)},
      {"\x1b[21~", ExtendedKey(scan::kF10)},
      {"\x1bx", ExtendedKey(scan::kAltX)},
      {"\x1bn", ExtendedKey(scan::kAltN)},
      {"\x1b[1;5A", ExtendedKey(scan::kUp)},
      {"\x7f", "\b"},
      {"\b", "\b"},
      {"\r", "\r"},
      {"a", "a"},
      {"\x1b", "\x1b"},
  };
  for (const Case& c : cases) {
    TypeLocal(c.typed);
    EXPECT_EQ(Keyboard().NextKey(), c.key) << ::testing::PrintToString(std::string(c.typed));
    EXPECT_EQ(Keyboard().NextKey(), "");
  }
  // An extended key is a zero byte followed by the scan code, so the expected string needs an
  // explicit length of 2; without it the leading NUL would make it empty.
  EXPECT_EQ(ExtendedKey(scan::kUp), std::string("\0\x48", 2));
}

TEST_F(LocalKeys, KeysTypedTogetherComeOneByOne) {
  // The burst is Up, "a", "b", an ESC followed at once by the ESC that opens the unknown
  // "\x1b[99~", then F4 in SS3 form. The first ESC comes out alone because the next byte starts a
  // new sequence.
  TypeLocal("\x1b[Aab\x1b\x1b[99~\x1bOS");
  EXPECT_EQ(Keyboard().NextKey(), ExtendedKey(scan::kUp));
  EXPECT_EQ(Keyboard().NextKey(), "a");
  EXPECT_EQ(Keyboard().NextKey(), "b");
  EXPECT_EQ(Keyboard().NextKey(), "\x1b");
  // An unknown sequence is dropped whole.
  EXPECT_EQ(Keyboard().NextKey(), ExtendedKey(scan::kF4));
  EXPECT_EQ(Keyboard().NextKey(), "");
}

// Plain typed keys (letters, Enter, DEL) are dropped, while F10, the lone ESC and F4 stay in their
// order; "\x1b\x1bOS" still splits into ESC and then F4.
TEST_F(LocalKeys, DroppingTypedKeysKeepsTheSysopsKeys) {
  TypeLocal("ab\x1b[21~c\r\x1b\x1bOSd\x7f");
  Keyboard().DropTypedKeys();
  EXPECT_EQ(Keyboard().NextKey(), ExtendedKey(scan::kF10));
  EXPECT_EQ(Keyboard().NextKey(), "\x1b");
  EXPECT_EQ(Keyboard().NextKey(), ExtendedKey(scan::kF4));
  EXPECT_EQ(Keyboard().NextKey(), "");
}

// The console's keys and an attached terminal's wait in one queue in the order they came; a
// sequence split on the console is not broken by keys fed in between.
TEST_F(LocalKeys, ConsoleAndAttachedTerminalKeysQueueInOrder) {
  // The console leaves "\x1b[" half typed. The fed "b\x1b[21~" must come out whole in between, and
  // "19~" must later complete the console's own sequence as F8. A partial sequence is therefore
  // kept per source, not in the shared queue.
  TypeLocal("a\x1b[");
  Keyboard().Feed("b\x1b[21~");
  TypeLocal("19~c");
  Keyboard().Feed("\x1b");
  const std::string expected[] = {"a", "b",   ExtendedKey(scan::kF10), ExtendedKey(scan::kF8),
                                  "c", "\x1b"};
  for (const std::string& key : expected)
    EXPECT_EQ(Keyboard().NextKey(), key);
  EXPECT_EQ(Keyboard().NextKey(), "");
}

// A key that acts at once is taken out of the queue; the others keep their turn.
TEST_F(LocalKeys, AKeyTakenOutOfTurnLeavesTheOthersInOrder) {
  TypeLocal("x\x1b[A\x1b[19~y");
  // Both Up and F8 are two bytes long, so the size-2 predicate takes only the first, Up. The
  // predicate that matches nothing returns "" and removes nothing.
  EXPECT_EQ(Keyboard().TakeFirst([](const std::string& key) { return key.size() == 2; }),
            ExtendedKey(scan::kUp));
  EXPECT_EQ(Keyboard().TakeFirst([](const std::string& key) { return key == "z"; }), "");
  EXPECT_EQ(Keyboard().NextKey(), "x");
  EXPECT_EQ(Keyboard().NextKey(), ExtendedKey(scan::kF8));
  EXPECT_EQ(Keyboard().NextKey(), "y");
  EXPECT_EQ(Keyboard().NextKey(), "");
}

class LocalConsoleTest : public DoorTest {
 protected:
  // Look builds a fresh Screen from all output captured so far, so it shows the whole history.
  // Holding it in the member keeps the returned reference valid until the next call.
  Screen& Look() {
    screen.reset(new Screen());
    screen->Feed(console);
    return *screen;
  }
  std::unique_ptr<Screen> screen;
};

TEST_F(LocalConsoleTest, TextScrollsAboveTheStatusRows) {
  Console().Start();
  // rfind at position 0 tests that Start's output begins by setting the scroll region to rows 1 to
  // 23, which leaves rows 24 and 25 for the bar.
  EXPECT_EQ(console.rfind("\x1b[1;23r", 0), 0u);
  Console().WriteCells(24, 1, "status one", 0x70);
  // Ten characters from column 71 end on column 80, the last cell of the row.
  Console().WriteCells(25, 71, "status two", 0x70);  // reaches column 80
  Console().MoveCursor(1, 1);
  for (int i = 1; i <= 30; ++i) {
    Console().Write("line " + std::to_string(i));
    Console().NewLine();
  }
  Screen& local = Look();
  EXPECT_EQ(local.Row(22), "line 30");
  EXPECT_EQ(local.Row(1), "line 9");
  EXPECT_EQ(local.Row(24), "status one");
  EXPECT_EQ(local.Text(25, 71, 10), "status two");
  // Attribute 0x70 carries background 7 in its high nibble.
  EXPECT_EQ(local.Cell(24, 1).bg, 7);
  EXPECT_EQ(Console().CursorRow(), 23);
}

// Row 25 gets an "X" at column 80 and then 85 dashes. The dashes are cut to 80, and neither write
// may scroll row 23's "top" away. Autowrap is switched off with "\x1b[?7l" so that the last cell
// can be written.
TEST_F(LocalConsoleTest, TheLastCellOfTheBarNeverScrolls) {
  Console().Start();
  Console().WriteCells(23, 1, "top", 7);
  Console().WriteCells(25, 80, "X", 0x70);
  Console().WriteCells(25, 1, std::string(85, '-'), 0x70);
  Screen& local = Look();
  EXPECT_EQ(local.Row(23), "top");
  EXPECT_EQ(local.Row(25), std::string(80, '-'));
  EXPECT_NE(console.find("\x1b[?7l"), std::string::npos);
}

TEST_F(LocalConsoleTest, TracksTheCursorAsTheTerminalMovesIt) {
  // The "\x1b" "7" and "\x1b" "8" pieces are split literals, so the hex escape does not swallow
  // the digit. Together they save and restore the cursor around a move to 9;9. The other steps
  // cover wrapping from column 75, backspace, the f form of positioning, relative moves, a write
  // to column 80, a tab and a colour that must not move the cursor.
  const char* steps[] = {"abc",
                         "\r\n",
                         "\x1b[10;75Hwrapping text",
                         "\b\b",
                         "\x1b[5;5f",
                         "\x1b[3A",
                         "\x1b[2C\x1b[1D",
                         "\x1b[23;80Hz",
                         "\x1b[23;70H\tx",
                         "\x1b[0;1;31m",
                         "\x1b"
                         "7\x1b[9;9H\x1b"
                         "8",
                         "end"};
  Screen local;
  for (const char* step : steps) {
    // Only the new bytes go to the Screen, which persists across steps, so both sides build up the
    // same state.
    console.clear();
    Console().Write(step);
    local.Feed(console);
    EXPECT_EQ(Console().CursorRow(), local.CursorRow())
        << ::testing::PrintToString(std::string(step));
    EXPECT_EQ(Console().CursorCol(), local.CursorCol())
        << ::testing::PrintToString(std::string(step));
  }
}

// A sequence handed over whole goes out and moves the tracked cursor as the same bytes written
// do, also where it is not one the console draws with or one is half read; a colour goes out
// with the text it colours.
TEST_F(LocalConsoleTest, AWholeSequenceIsTakenAsItsBytesWritten) {
  // Each case runs twice from the same starting point: once with Write, recording the cursor and
  // the bytes, and once with WriteSequence, which must match both. The cases include a sequence
  // split across before and sequence ("\x1b[4" then ";9H"), an unknown final byte, a 40-digit
  // count, plain "ab" and a bare "\x1b[".
  struct Case {
    std::string before;
    std::string sequence;
  } cases[] = {
      {"\x1b[23;80Hz", "\x1b[3;31f"},
      {"abc", "\x1b[1;37;40m"},
      {"\x1b[10;75Hab", "\x1b[0m"},
      {"x", "\x1b[12;7H"},
      {"x", "\x1b[2J"},
      {"\x1b[9;9H", "\x1b[3A"},
      {"x", "\x1b[?25l"},
      {"x", "\x1b[5;5r"},
      {"x", "\x1b[1;2;3x"},
      {"x", "\x1b[" + std::string(40, '1') + "H"},
      {"\x1b[4", ";9H"},
      {"x", "\x1bZ"},
      {"x", "ab"},
      {"\x1b[7;7H", "\x1b["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.before + c.sequence));
    Console().Write("\x1b[1;1H");
    Console().Write(c.before);
    console.clear();
    Console().Write(c.sequence);
    const int row = Console().CursorRow();
    const int col = Console().CursorCol();
    // Writing "t" after the sequence puts into the compared bytes any colour that is only sent
    // along with text.
    Console().WriteText("t");
    const std::string written = console;
    Console().Write("\x1b[1;1H");
    Console().Write(c.before);
    console.clear();
    Console().WriteSequence(c.sequence);
    EXPECT_EQ(Console().CursorRow(), row);
    EXPECT_EQ(Console().CursorCol(), col);
    Console().WriteText("t");
    EXPECT_EQ(console, written);
  }
}

// A move to where the console's last move just put the cursor changes nothing on any terminal
// and is not sent again (an echo moves there for the caller's screen and for the bar); bytes
// sent between the two, or a move elsewhere, keep both.
// The console knows where the terminal's cursor stands after a move, a colour and plain ASCII
// on one row; a move there is not sent again.
TEST_F(LocalConsoleTest, AMoveToWhereTheCursorIsKnownToStandIsNotSentAgain) {
  // Each case starts at 1;1 with the capture cleared, then checks the exact bytes and the tracked
  // cursor. A move is skipped only when the console knows where the terminal's cursor already
  // stands.
  struct Case {
    const char* name;
    void (*steps)(LocalConsole& local);
    std::string sent;
    int row;
    int col;
  } cases[] = {
      {"move twice",
       [](LocalConsole& local) {
         local.MoveCursor(3, 28);
         local.MoveCursor(3, 28);
       },
       "\x1b[3;28H", 3, 28},
      {"move, then the same place as sequences",
       [](LocalConsole& local) {
         local.MoveCursor(3, 28);
         local.WriteSequence("\x1b[3;28f");
         local.WriteSequence("\x1b[3;28H");
       },
       "\x1b[3;28H", 3, 28},
      {"a colour between",
       [](LocalConsole& local) {
         local.MoveCursor(3, 28);
         local.SetColor(7, 0);
         local.MoveCursor(3, 28);
       },
       "\x1b[3;28H", 3, 28},
      {"text typed, then a move to where it ended",
       [](LocalConsole& local) {
         local.MoveCursor(3, 28);
         local.WriteText("ab");
         // The colour between the text and the move neither stops the skip nor appears in the
         // bytes, since no glyph follows it.
         local.WriteSequence("\x1b[1;33m");
         local.MoveCursor(3, 30);
       },
       "\x1b[3;28Hab", 3, 30},
      {"a PC glyph typed, whose width a terminal may take otherwise",
       [](LocalConsole& local) {
         local.MoveCursor(3, 28);
         // Byte 0x01 goes out as "☺". A terminal may give that glyph another width, so the
         // following move is sent.
         local.WriteText("\x01");
         local.MoveCursor(3, 29);
       },
       "\x1b[3;28H\u263a\x1b[3;29H", 3, 29},
      {"text to the last column, its wrap pending",
       [](LocalConsole& local) {
         // Text that ends in column 80 leaves a wrap pending, so the position is not trusted and
         // the move goes out.
         local.MoveCursor(3, 79);
         local.WriteText("ab");
         local.MoveCursor(3, 80);
       },
       "\x1b[3;79Hab\x1b[3;80H", 3, 80},
      {"text between",
       [](LocalConsole& local) {
         local.MoveCursor(3, 28);
         // Write, unlike WriteText, counts as unknown bytes between the moves, so the second move
         // is sent.
         local.Write("x");
         local.MoveCursor(3, 28);
       },
       "\x1b[3;28Hx\x1b[3;28H", 3, 28},
      {"elsewhere",
       [](LocalConsole& local) {
         local.MoveCursor(3, 28);
         local.MoveCursor(3, 29);
         local.WriteSequence("\x1b[4;29f");
       },
       "\x1b[3;28H\x1b[3;29H\x1b[4;29f", 4, 29},
      {"a move kept on the screen, then the sequence it was kept from",
       [](LocalConsole& local) {
         // The off-screen move is clamped and sent as 25;80. The raw "\x1b[99;99H" differs from
         // that move, so it is still passed on, and the tracked cursor stays clamped at 25;80.
         local.MoveCursor(99, 99);
         local.WriteSequence("\x1b[99;99H");
       },
       "\x1b[25;80H\x1b[99;99H", 25, 80},
      {"a sequence, then a move there",
       [](LocalConsole& local) {
         local.WriteSequence("\x1b[3;28f");
         local.MoveCursor(3, 28);
       },
       "\x1b[3;28f", 3, 28},
      {"a sequence off the screen, then a move to where it was kept",
       [](LocalConsole& local) {
         // In the reverse order the clamped position is not taken as known, so the move to 25;80
         // is sent.
         local.WriteSequence("\x1b[99;99H");
         local.MoveCursor(25, 80);
       },
       "\x1b[99;99H\x1b[25;80H", 25, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console().Write("\x1b[1;1H");
    console.clear();
    c.steps(Console());
    EXPECT_EQ(console, c.sent);
    EXPECT_EQ(Console().CursorRow(), c.row);
    EXPECT_EQ(Console().CursorCol(), c.col);
  }
}

// A colour goes out with what it colours (glyphs, erasing, a line end that may scroll), as the
// sequence for the colour the drawing is in by then: colours set and set back between two
// echoes send nothing. One the console does not follow goes as it is, and the next colour set
// is sent again.
TEST_F(LocalConsoleTest, AColourGoesOutWithWhatItColours) {
  // Each case's expected bytes assume the red set up by the loop. SetColor sends nothing by
  // itself; the colour goes out in front of a glyph, an erase or a NewLine.
  struct Case {
    const char* name;
    void (*steps)(LocalConsole& local);
    std::string sent;
  } cases[] = {
      {"a colour, then text",
       [](LocalConsole& local) {
         // PC colour 14 is 8 plus 6, sent as bold 1 with 33. PC background 1 becomes 44, because
         // PC and ANSI order red and blue the other way round (PC 4 red is sent as 41 in the
         // erasing case).
         local.SetColor(14, 1);
         local.WriteText("ab");
       },
       "\x1b[0;1;33;44mab"},
      {"a colour alone",
       [](LocalConsole& local) {
         local.SetColor(2, 0);
         local.MoveCursor(4, 4);
       },
       "\x1b[4;4H"},
      {"two echoes, the colour set back between them",
       [](LocalConsole& local) {
         // After "\x1b[0m" and SetColor(7, 0) the same green is set again, so "q" follows "p" with
         // nothing between them.
         local.WriteSequence("\x1b[1;32;40m");
         local.WriteText("p");
         local.WriteSequence("\x1b[0m");
         local.SetColor(7, 0);
         local.WriteSequence("\x1b[1;32;40m");
         local.WriteText("q");
       },
       "\x1b[0;1;32;40mpq"},
      {"a bold colour again, from a blinking colour and from a plain one",
       [](LocalConsole& local) {
         // Every colour is sent starting with 0, so switching between blinking and plain bold
         // green must resend the whole colour each time.
         local.WriteSequence("\x1b[0;5m");
         local.WriteSequence("\x1b[1;32;40m");
         local.WriteText("a");
         local.WriteSequence("\x1b[0m");
         local.WriteSequence("\x1b[1;32;40m");
         local.WriteText("b");
         local.WriteSequence("\x1b[0;5m");
         local.WriteSequence("\x1b[1;32;40m");
         local.WriteText("c");
       },
       "\x1b[0;1;5;32;40ma\x1b[0;1;32;40mb\x1b[0;1;5;32;40mc"},
      {"the terminal's own colours",
       [](LocalConsole& local) {
         // In "\x1b[;5;39;46m" the empty first parameter resets and 39 is the default foreground.
         // Only 5 and 46 are left, sent behind a leading 0.
         local.WriteSequence("\x1b[0m");
         local.WriteText("a");
         local.WriteSequence("\x1b[;5;39;46m");
         local.WriteText("b");
       },
       "\x1b[0ma\x1b[0;5;46mb"},
      {"erasing",
       [](LocalConsole& local) {
         local.SetColor(7, 4);
         local.WriteSequence("\x1b[K");
       },
       "\x1b[0;37;41m\x1b[K"},
      {"a line end",
       [](LocalConsole& local) {
         local.SetColor(7, 1);
         local.NewLine();
       },
       "\x1b[0;37;44m\r\n"},
      {"blinking",
       [](LocalConsole& local) {
         // Colour 20 is 16 plus 4: the 16 adds blink 5, and PC 4 red is sent as 31.
         local.SetColor(20, 0);
         local.WriteText("!");
       },
       "\x1b[0;5;31;40m!"},
      {"a colour not followed, after the one it changes",
       [](LocalConsole& local) {
         // The pending colour is sent before the untracked "\x1b[4m" so that the underline changes
         // it. "\x1b[1m" also passes as is, and the later SetColor(7, 0) is sent in full with "w".
         local.SetColor(2, 0);
         local.WriteSequence("\x1b[4m");
         local.WriteText("u");
         local.WriteSequence("\x1b[1m");
         local.WriteText("v");
         local.SetColor(7, 0);
         local.WriteText("w");
       },
       "\x1b[0;32;40m\x1b[4mu\x1b[1mv\x1b[0;37;40mw"},
      {"a screen file's colours",
       [](LocalConsole& local) {
         // A colour met inside Write'n text is not tracked, so setting 7 on 0 again afterwards
         // must be sent, even though it was the last colour set.
         local.SetColor(7, 0);
         local.Write("\x1b[35mx");
         local.SetColor(7, 0);
         local.WriteText("y");
       },
       "\x1b[0;37;40m\x1b[35mx\x1b[0;37;40my"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The terminal starts each case in red.
    Console().SetColor(4, 0);
    Console().WriteText(" ");
    console.clear();
    c.steps(Console());
    EXPECT_EQ(console, c.sent);
  }
  // The screen a terminal shows is the one every colour sent at once would give.
  Screen shown;
  Screen direct;
  console.clear();
  Console().WriteSequence("\x1b[1;36;41m");
  Console().WriteText("Hi");
  Console().WriteSequence("\x1b[0m");
  Console().SetColor(7, 0);
  Console().WriteSequence("\x1b[1;36;41m");
  Console().WriteText("!");
  Console().SetColor(7, 0);
  Console().WriteSequence("\x1b[K");
  shown.Feed(console);
  direct.Feed("\x1b[1;36;41mHi\x1b[0m\x1b[0;37;40m\x1b[1;36;41m!\x1b[0;37;40m\x1b[K");
  for (int col = 1; col <= 80; ++col) {
    const ScreenCell seen = shown.Cell(1, col);
    const ScreenCell meant = direct.Cell(1, col);
    EXPECT_EQ(seen.text, meant.text) << col;
    EXPECT_EQ(seen.fg, meant.fg) << col;
    EXPECT_EQ(seen.bg, meant.bg) << col;
  }
  EXPECT_EQ(shown.Cell(1, 3).fg, 11);
}

// Counts of INT_MAX and counts past 32 bits must clamp the cursor to rows 1 to 25 and columns 1 to
// 80 instead of overflowing.
TEST_F(LocalConsoleTest, HugeCountsInAScreenFileKeepTheCursorOnTheScreen) {
  struct Case {
    const char* bytes;
    int row;
    int col;
  } cases[] = {
      {"\x1b[5;5H\x1b[2147483647B", 25, 5},  {"\x1b[5;5H\x1b[2147483647C", 5, 80},
      {"\x1b[5;5H\x1b[2147483647A", 1, 5},   {"\x1b[5;5H\x1b[2147483647D", 5, 1},
      {"\x1b[99999999999;12H", 25, 12},      {"\x1b[12;99999999999H", 12, 80},
      {"\x1b[5;5H\x1b[99999999999B", 25, 5},
  };
  for (const Case& c : cases) {
    Console().Write(c.bytes);
    EXPECT_EQ(Console().CursorRow(), c.row) << ::testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(Console().CursorCol(), c.col) << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST_F(LocalConsoleTest, ShowsThePcCharacterSet) {
  // WriteCells shows every byte as a glyph, even 0x1b as "←". In Write, 0x07 is acted on as the
  // bell and draws nothing, which is why row 2 ends at "t".
  Console().WriteCells(1, 1, "\x01\x18\x19\x1a\x1b\x7f\xdb\xb0\xc9\xcd\xbb\x84", 7);
  Console().MoveCursor(2, 1);
  Console().Write("\x18\x19\x1a\xdb\x82t\x07");
  Screen& local = Look();
  EXPECT_EQ(local.Row(1), "☺↑↓→←⌂█░╔═╗ä");
  EXPECT_EQ(local.Row(2), "↑↓→█ét");
}

// A board that gives the door a pty and never reads it: the console has drawn far more than
// the pty holds.
class UnreadConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    // reader is the pty master and terminal the side the console writes to. It is made nonblocking
    // so that writes which do not fit fail instead of hanging SetUp.
    ASSERT_EQ(openpty(&reader, &terminal, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(fcntl(terminal, F_SETFL, fcntl(terminal, F_GETFL) | O_NONBLOCK), 0);
    console = std::make_unique<LocalConsole>(terminal, true);
    // 200 screenfuls of 80 by 23 cells is 368000 bytes, far more than the pty holds while nothing
    // reads it.
    const std::string screenful(80 * 23, 'x');
    for (int i = 0; i < 200; ++i)
      console->Write(screenful);
  }
  void TearDown() override {
    console.reset();
    if (reader >= 0) close(reader);
    if (terminal >= 0) close(terminal);
  }

  int reader = -1;
  int terminal = -1;
  std::unique_ptr<LocalConsole> console;
};

// The door's drawing does not stop the call, and a terminal that is read again gets the drawing
// again.
TEST_F(UnreadConsole, DrawingGoesOnAndResumesWhenTheTerminalIsReadAgain) {
  // The first read drains what the pty kept. After that a new write must get through, so the
  // console has not stopped writing for good.
  EXPECT_FALSE(ReadUntilQuiet(reader, 100).empty());
  console->Write("read again");
  EXPECT_NE(ReadUntilQuiet(reader, 100).find("read again"), std::string::npos);
}

// A move the unread terminal never got is sent again, though the console moved there last.
TEST_F(UnreadConsole, AMoveThatWasDroppedIsSentAgain) {
  console->MoveCursor(5, 5);
  const std::string before = ReadUntilQuiet(reader, 100);
  // The move made while the pty was full must be absent from what was read. The repeated move must
  // then go out, because a dropped write does not count as the cursor's known place.
  EXPECT_EQ(before.find("\x1b[5;5H"), std::string::npos);
  console->MoveCursor(5, 5);
  EXPECT_NE(ReadUntilQuiet(reader, 100).find("\x1b[5;5H"), std::string::npos);
}

TEST(Cp437, MatchesTheSystemsTableAboveAscii) {
  iconv_t convert = iconv_open("UTF-8", "CP437");
  ASSERT_NE(convert, reinterpret_cast<iconv_t>(-1));
  for (int byte = 128; byte < 256; ++byte) {
    char in = static_cast<char>(byte);
    // out starts zeroed, so std::string(out) stops where the converted glyph ends.
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    ASSERT_NE(iconv(convert, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1));
    EXPECT_EQ(Cp437Glyph(static_cast<unsigned char>(byte)), std::string(out)) << byte;
  }
  iconv_close(convert);
}

TEST(Cp437, TheStreamKeepsWhatTheConsoleActsOn) {
  // The bytes the console acts on pass through unchanged. In a stream NUL is dropped and other
  // controls become glyphs; as cells, NUL is a space and ESC a glyph.
  EXPECT_EQ(Cp437StreamToUtf8(std::string("\a\b\t\n\r\x1b[1mA", 10)), "\a\b\t\n\r\x1b[1mA");
  EXPECT_EQ(Cp437StreamToUtf8(std::string("a\0b\x01\x0c", 5)), "ab☺♀");
  EXPECT_EQ(Cp437CellsToUtf8(std::string("\0\x1b", 2)), " ←");
}

TEST_F(LocalConsoleTest, ANonUtf8TerminalGetsTheBytesAsTheyAreButStandInsForControls) {
  std::string bytes;
  // With false the terminal is not UTF-8. Byte 0xdb goes out raw, and the control glyph 0x18 is
  // replaced with "^".
  CapturedConsole raw(bytes, false);
  raw.Write("\xdb\x18");
  EXPECT_NE(bytes.find("\xdb^"), std::string::npos);
}

TEST_F(LocalConsoleTest, WithoutATerminalNothingHappens) {
  LocalConsole none;
  EXPECT_FALSE(none.Present());
  none.Write("text");
  none.MoveCursor(5, 5);
  EXPECT_EQ(none.CursorRow(), 1);
}

TEST_F(LocalConsoleTest, OpenClearsTheScreenForTheDoor) {
  // Output left from the shell sits in the capture first, and Open must clear it so row 1 is
  // empty.
  console = "old shell output\r\n";
  Console().Open();
  Screen& local = Look();
  EXPECT_EQ(local.Row(1), "");
  EXPECT_EQ(local.CursorRow(), 1);
}

TEST_F(LocalConsoleTest, ALentTerminalKeepsTheCursorWhereTheDoorLeftIt) {
  Console().Open();
  Console().MoveCursor(1, 1);
  // Finish(false) leaves the cursor at 1;1 instead of moving it below the text as the full Finish
  // does.
  Console().Finish(false);
  Screen& local = Look();
  EXPECT_EQ(local.CursorRow(), 1);
  EXPECT_EQ(local.CursorCol(), 1);
}

TEST_F(LocalConsoleTest, FinishPutsTheTerminalBack) {
  Console().Open();
  Console().SetColor(28, 1);
  Console().ShowCursor(false);
  Console().WriteCells(24, 1, "status", 0x70);
  Console().MoveCursor(3, 1);
  Console().Write("last words");
  Console().Finish();
  EXPECT_NE(console.find(LocalConsole::FinishSequence()), std::string::npos);
  // FinishSequence must reset attributes, turn autowrap back on, show the cursor and restore the
  // full scroll region.
  for (const char* part : {"\x1b[0m", "\x1b[?7h", "\x1b[?25h", "\x1b[r"}) {
    EXPECT_NE(LocalConsole::FinishSequence().find(part), std::string::npos) << part;
  }
  Screen& local = Look();
  EXPECT_EQ(local.Row(24), "");  // the bar is wiped
  EXPECT_EQ(local.Row(3), "last words");
  // The cursor goes to the start of the row below "last words".
  EXPECT_EQ(local.CursorRow(), 4);
  EXPECT_EQ(local.CursorCol(), 1);
  // The whole screen scrolls again.
  console.clear();
  // Now that the whole screen scrolls, 30 lines leave "x" on row 24 and the cursor's blank row 25,
  // and WindowBottom reports 25.
  for (int i = 0; i < 30; ++i)
    Console().Write("x\r\n");
  Screen& after = Look();
  EXPECT_EQ(after.Row(25), "");
  EXPECT_EQ(after.Row(24), "x");
  EXPECT_EQ(Console().WindowBottom(), 25);
  // Coming back (after the sysop's shell) the status rows are kept out of the window again.
  console.clear();
  // A later Start must set the 1 to 23 window again.
  Console().Start();
  EXPECT_EQ(console.rfind("\x1b[1;23r", 0), 0u);
}

}  // namespace
}  // namespace gatepost::testing
