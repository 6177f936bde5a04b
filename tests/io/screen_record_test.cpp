// The caller's screen kept as a log read when someone looks, shortened as it grows, shows what a
// screen model fed every byte shows: cell by cell, cursor, colour, saved cursor and modes, where
// the log is cut and wherever the pieces end.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "door/lowlevel/cp437.h"
#include "door/seat/screen_model.h"
#include "io/screen_record.h"

namespace gatepost::testing {
namespace {

void ExpectSameScreen(const ScreenModel& kept, const ScreenModel& fed, const std::string& name) {
  // The replay draws every cell with its glyph and pen, the cursor, the saved cursor, the region,
  // autowrap and a pending wrap: equal replays are equal screens. Cells are walked only to name
  // where two screens part.
  const std::string keptReplay = kept.Replay();
  const std::string fedReplay = fed.Replay();
  if (keptReplay == fedReplay) return;
  for (int row = 1; row <= ScreenModel::kRows; ++row) {
    for (int col = 1; col <= ScreenModel::kColumns; ++col) {
      ASSERT_EQ(kept.GlyphAt(row, col), fed.GlyphAt(row, col))
          << name << " at " << row << "," << col;
      ASSERT_EQ(kept.AttributeAt(row, col), fed.AttributeAt(row, col))
          << name << " at " << row << "," << col;
    }
  }
  ASSERT_EQ(kept.CursorRow(), fed.CursorRow()) << name;
  ASSERT_EQ(kept.CursorCol(), fed.CursorCol()) << name;
  ASSERT_EQ(kept.CursorAttribute(), fed.CursorAttribute()) << name;
  ASSERT_EQ(kept.CursorVisible(), fed.CursorVisible()) << name;
  ASSERT_EQ(keptReplay, fedReplay) << name;
}

// Feeds the stream in pieces to a record that shortens its log past `compactAt` bytes and to a
// plain model, and compares them after each piece that ends a round of `look` pieces (and at
// the end).
void ExpectKeptAsFed(const std::string& stream, std::size_t piece, std::size_t compactAt,
                     std::size_t look, const std::string& name) {
  ScreenRecord record(compactAt);
  ScreenModel fed;
  std::size_t pieces = 0;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    const std::string_view part = std::string_view(stream).substr(at, piece);
    record.Add(part);
    fed.Feed(Cp437UpperHalfToUtf8(part));
    if (++pieces % look == 0 || at + piece >= stream.size()) {
      ExpectSameScreen(record.Screen(), fed, name + " after byte " + std::to_string(at));
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

std::string Lines(int count, const std::string& prefix = "") {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += prefix + "Line " + std::to_string(i) + " of plain text\r\n";
  return out;
}

std::string ColouredLines(int count, const std::string& end = "\r\n") {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += "\x1b[3" + std::to_string(i % 8) + ";4" + std::to_string(i / 8 % 8) + "m";
    out += std::string(static_cast<std::size_t>(i % 90), static_cast<char>('A' + i % 26));
    out += end;
  }
  return out;
}

// Text of the given lengths, one after the other with no line ends.
std::string Runs(int count, const std::string& between = "") {
  std::string out;
  for (int i = 0; i < count; ++i)
    out +=
        std::string(static_cast<std::size_t>(1 + i * 37 % 150), static_cast<char>('a' + i % 26)) +
        between;
  return out;
}

struct Stream {
  const char* name;
  std::string bytes;
};

std::vector<Stream> Streams() {
  const std::string row80(80, '#');
  return {
      {"plain lines", Lines(300)},
      {"coloured lines, wrapping past column 80", ColouredLines(400)},
      {"colour set before the text and kept across it",
       "\x1b[1;5;4;7;33;44m" + Lines(200) + "after\x1b[22;24;27mplain" + Lines(60)},
      {"saved cursor before a long text, restored after",
       "\x1b[5;10H\x1b[1;32msaved\x1b[s\x1b[0m" + Lines(200) + "\x1b[uback here" + Lines(3)},
      {"saved with ESC 7 amid the text",
       Lines(120) + "\x1b[31mmark\x1b" + "7\x1b[0m" + Lines(120) + "\x1b" + "8again"},
      {"row of exactly 80 then more: the wrap pending across the cut",
       Lines(100) + row80 + "x\r\n" + row80 + Lines(100) + row80},
      {"autowrap off for long rows", "\x1b[?7l" + Lines(80, row80) + "\x1b[?7h" + Lines(80, row80)},
      {"cursor hidden", "\x1b[?25l" + Lines(150) + "\x1b[?25h" + Lines(10) + "\x1b[?25l"},
      {"scroll region: rows outside it stay",
       "\x1b[1;1Htop row\x1b[25;1Hbottom row\x1b[3;20r\x1b[3;1H" + Lines(200) + "\x1b[r" +
           Lines(30)},
      {"region set and reset amid the text",
       Lines(100) + "\x1b[2;10r" + Lines(60) + "\x1b[r\x1b[25;1H" + Lines(100)},
      {"clear screen and positions", Lines(100) + "\x1b[2J\x1b[10;30Hmiddle\x1b[H" + Lines(100) +
                                         "\x1b[1J\x1b[12;40f" + Lines(60)},
      {"moves and erasing within the row",
       Lines(60, "ab\x1b[5Ccd\x1b[3Dxy\x1b[K\x1b[1K\x1b[2Kz\b\b\tq") + Lines(60)},
      {"moves up and down break the text", Lines(80, "\x1b[2A\x1b[B") + Lines(80)},
      {"upper half glyphs, in text and in sequences", Lines(100, "\xb0\xb1\xb2\xdb\x82") +
                                                          "\x1b[3\x82m" + Lines(100, "\xc9\xcd") +
                                                          "\x1b\xdb" + Lines(60)},
      {"controls inside sequences", Lines(100) + "\x1b[3\r1m" + Lines(60, "\x1b[\n5m") + "\x1b"},
      {"over-long sequences", Lines(100) + "\x1b[" + std::string(40, '1') + "mtext" + Lines(60) +
                                  "\x1b[" + std::string(30, ';') + "31m" + Lines(60)},
      {"sequences at the longest the model takes, one byte past it, and long in upper-half bytes",
       "\x1b[1;33m" + Lines(100) + "\x1b[" + std::string(28, '0') + "31mred" + Lines(60) + "\x1b[" +
           std::string(29, '0') + "32mnot green" + Lines(60) + "\x1b[3" + std::string(10, '\xdb') +
           "4mtext" + Lines(60) + "\x1b[3" + std::string(14, '\x82') + "5mtext" + Lines(60) +
           "\x1b[" + std::string(9, '\x82') + std::string(5, '\xdb') + "36m" + Lines(60)},
      {"line feeds only, no carriage return", std::string(300, '\n') + "x" + std::string(60, '\n')},
      {"text that only wraps, from where the cursor was put",
       "\x1b[7;33H" + ColouredLines(600, "") + "\x1b[s" + ColouredLines(300, "") + "\x1b[u"},
      {"wrapping text after a move: its column is found again at a carriage return",
       Runs(50) + "\x1b[12;50H" + Runs(100) + "\r" + Runs(200) + "\x1b[3;70H" + Runs(100)},
      {"tabs, backspaces and moves near the last column amid wrapping text",
       Runs(300, "\t\b\x1b[70C\x1b[3Dq\x1b[K\t\t") + "\r" + Runs(300, "\x1b[200C\b\x1b[2Dz")},
      {"wrapping text after regions set, reset and refused",
       Runs(30) + "\x1b[5;20r" + Runs(200) + "\x1b[r" + Runs(300) + "\x1b[9;9r" + Runs(200) +
           "\x1b[30;3r" + Runs(200) + "\x1b[;12r" + Runs(100) + "\x1b[r" + Runs(200)},
      {"wrapping text after a cursor saved and restored",
       Runs(40) + "\x1b[s" + Runs(300) + "\x1b[u" + Runs(300) + "\x1b[9;61H\x1b" + "7" + Runs(300) +
           "\x1b" + "8" + Runs(300)},
      {"a cursor saved with its wrap pending",
       std::string(80, 'p') + "\x1b" + "7" + Runs(300) + "\x1b" + "8" + Runs(300)},
      {"wrapping text after positions of every form",
       Runs(30) + "\x1b[;44H" + Runs(200) + "\x1b[3;200f" + Runs(200) + "\x1b[4H" + Runs(200) +
           "\x1b[2;x5H" + Runs(200) + "\x1b[5A\x1b[2B\x1b[J" + Runs(200)},
      {"wrapping text with tabs between", Runs(500, "\t")},
      {"wrapping text with backspaces between", Runs(500, "\b\b")},
      {"wrapping text with moves forward and back between",
       Runs(300, "\x1b[5C") + Runs(300, "\x1b[7D")},
      {"wrapping text ended by line feeds alone", Runs(400, "\n")},
      {"autowrap off and on again amid wrapping text",
       Runs(200) + "\x1b[?7l" + Runs(50) + "\x1b[?7;25h" + Runs(200) + "\x1b[?7l" + Runs(20)},
      {"glyphs of the upper half wrapping", Runs(20) + std::string(30000, '\xdb') + "\xb0"},
      {"lone escapes and ignored controls",
       Lines(100, "\x1b" + std::string("c\x01\x7f\x00", 4)) + "\x1b"},
  };
}

TEST(ScreenRecord, ShowsWhatAModelFedEveryByteShows) {
  const std::size_t pieces[] = {1, 81, 1000, 70000};
  const std::size_t compacts[] = {64, 700, 64 * 1024};
  for (const Stream& stream : Streams()) {
    for (std::size_t piece : pieces) {
      for (std::size_t compactAt : compacts) {
        ExpectKeptAsFed(stream.bytes, piece, compactAt, piece == 1 ? 997 : 3,
                        std::string(stream.name) + ", pieces of " + std::to_string(piece) +
                            ", shortened past " + std::to_string(compactAt));
        if (HasFatalFailure()) return;
      }
    }
  }
}

// A door going idle keeps its screen as the log since the screen was last wiped or as cells,
// between any two pieces: the screen shows as fed all the same.
TEST(ScreenRecord, SettlingBetweenPiecesShowsAsFed) {
  for (const Stream& stream : Streams()) {
    for (std::size_t piece : {1, 81, 1000}) {
      const std::string name = std::string(stream.name) + ", pieces of " + std::to_string(piece);
      ScreenRecord record(700);
      ScreenModel fed;
      const std::size_t look = piece == 1 ? 997 : 3;
      std::size_t pieces = 0;
      for (std::size_t at = 0; at < stream.bytes.size(); at += piece) {
        const std::string_view part = std::string_view(stream.bytes).substr(at, piece);
        record.Add(part);
        fed.Feed(Cp437UpperHalfToUtf8(part));
        if (++pieces % 2 == 0) record.Settle();
        if (pieces % look == 0) ExpectSameScreen(record.Screen(), fed, name);
        if (HasFatalFailure()) return;
      }
      ExpectSameScreen(record.Screen(), fed, name);
      if (HasFatalFailure()) return;
    }
  }
}

// Settled, the record keeps the smaller form: a short drawing on a blank or wiped screen as its
// bytes from the start or the wipe on, anything else as the screen's cells, with nothing left in
// the log.
TEST(ScreenRecord, SettledKeepsAShortDrawingOnAWipedScreenAsItsBytes) {
  const std::string menu = "\x1b[1;33;44m" + Lines(12) + "Your choice: ";
  // Drawn over and over from the top: no place to cut it, and more bytes than its cells take.
  std::string redrawn;
  for (int i = 0; i < 30; ++i)
    redrawn += "\x1b[H" + Lines(20);
  ASSERT_GT(redrawn.size(), sizeof(ScreenModel));
  struct Case {
    const char* name;
    std::string before;  // what the kept bytes follow
    std::string kept;    // the bytes kept in the log
  };
  const Case cases[] = {
      {"a menu on a cleared screen", "", "\x1b[2J" + menu},
      {"a menu on the blank screen of the start", "", menu},
      {"a menu after a long drawing and a clear", redrawn, "\x1b[2J" + menu},
      {"a clear written as 02J, in a scroll region", redrawn + "\x1b[5;20r", "\x1b[02J" + menu},
      {"a long drawing", redrawn, ""},
      {"a clear followed by a long drawing", "\x1b[2J" + redrawn, ""},
      {"only the row erased", redrawn + "\x1b[2K" + menu, ""},
      {"erased below the cursor only", redrawn + "\x1b[J" + menu, ""},
      {"a private erase", redrawn + "\x1b[?2J" + menu, ""},
  };
  for (const Case& one : cases) {
    ScreenRecord record;
    ScreenModel fed;
    const std::string stream = one.before + one.kept;
    record.Add(stream);
    fed.Feed(stream);
    record.Settle();
    EXPECT_EQ(record.Logged(), one.kept.size()) << one.name;
    ExpectSameScreen(record.Screen(), fed, one.name);
    // Drawn on after a look, and settled again.
    record.Add("\x1b[7mmore\r\n");
    fed.Feed("\x1b[7mmore\r\n");
    record.Settle();
    ExpectSameScreen(record.Screen(), fed, std::string(one.name) + ", drawn on");
    if (HasFatalFailure()) return;
  }
}

// A caller typing at a prompt below a screen kept as cells: the log is folded into them as it
// fills, never grown, so the typing moves no heap for the idle door to give back at each wait.
TEST(ScreenRecord, KeysTypedBelowAScreenOfCellsGrowNoLog) {
  std::string redrawn;
  for (int i = 0; i < 30; ++i)
    redrawn += "\x1b[H" + Lines(20);
  ASSERT_GT(redrawn.size(), sizeof(ScreenModel));
  ScreenRecord record;
  ScreenModel fed;
  record.Add(redrawn);
  fed.Feed(redrawn);
  record.Settle();
  // What the door sends for a typed key: placed, coloured, reset.
  const auto type = [&](int key) {
    const std::string echo = "\x1b[22;" + std::to_string(1 + key % 79) + "f\x1b[1;37;40m" +
                             std::string(1, static_cast<char>('a' + key % 26)) + "\x1b[0m";
    record.Add(echo);
    fed.Feed(echo);
  };
  // The first key finds the log given back, and takes the least room it ever has.
  type(0);
  const std::size_t room = record.Room();
  for (int key = 1; key < 3000; ++key) {
    type(key);
    ASSERT_LE(record.Room(), room) << "key " << key;
  }
  ExpectSameScreen(record.Screen(), fed, "after the keys");
}

TEST(ScreenRecord, ItsLogStaysShortOverAMegabyte) {
  struct Case {
    const char* name;
    std::string start;   // sent once
    std::string repeat;  // then again and again
  };
  const Case cases[] = {
      {"coloured lines", "", ColouredLines(500)},
      {"a few lines, then bytes that advance no line", Lines(3), std::string(5000, '\0')},
      {"a screen drawn again and again", "", "\x1b[H" + Lines(20) + "\x1b[5;5Hmenu"},
  };
  for (const Case& one : cases) {
    ScreenRecord record(4096);
    ScreenModel fed;
    record.Add(one.start);
    fed.Feed(one.start);
    std::size_t most = 0;
    for (std::size_t sent = 0; sent < 1'000'000; sent += one.repeat.size()) {
      for (std::size_t at = 0; at < one.repeat.size(); at += 500) {
        record.Add(std::string_view(one.repeat).substr(at, 500));
        most = std::max(most, record.Logged());
      }
      fed.Feed(one.repeat);
    }
    // Shortened past the larger of the bound and twice what a cut left: a few times the bound.
    EXPECT_LE(most, 3 * 4096u) << one.name;
    ExpectSameScreen(record.Screen(), fed, one.name);
  }
}

// Streams drawn at random from the pieces a door sends, with runs of lines long enough for
// cuts to come often.
std::string RandomStream(std::mt19937& random, std::size_t tokens) {
  static const std::vector<std::string> kTokens = {"\r\n",
                                                   "\r\n",
                                                   "\r\n",
                                                   "\r\n",
                                                   "\n",
                                                   "\r",
                                                   "text",
                                                   "A longer run of words",
                                                   std::string(80, '='),
                                                   "\x1b[0m",
                                                   "\x1b[1;33;44m",
                                                   "\x1b[5;7m",
                                                   "\x1b[4m",
                                                   "\x1b[m",
                                                   "\x1b[3C",
                                                   "\x1b[2D",
                                                   "\x1b[K",
                                                   "\x1b[1K",
                                                   "\x1b[2K",
                                                   "\b",
                                                   "\t",
                                                   "\x1b[H",
                                                   "\x1b[12;40H",
                                                   "\x1b[2J",
                                                   "\x1b[A",
                                                   "\x1b[3B",
                                                   "\x1b[s",
                                                   "\x1b[u",
                                                   "\x1b"
                                                   "7",
                                                   "\x1b"
                                                   "8",
                                                   "\x1b[5;18r",
                                                   "\x1b[r",
                                                   "\x1b[?7l",
                                                   "\x1b[?7h",
                                                   "\x1b[?25l",
                                                   "\x1b[?25h",
                                                   "\xb0\xdb\x82",
                                                   "\x1b[3\x82m",
                                                   "\x1b",
                                                   "\x1b[",
                                                   std::string(1, '\0'),
                                                   "\x7f",
                                                   "\x1b[99X",
                                                   "\x1b[?1049h",
                                                   std::string(130, '-'),
                                                   Runs(60),
                                                   Lines(30),
                                                   Lines(60, "\x1b[3C")};
  std::vector<double> weights(kTokens.size(), 1.0);
  weights[0] = weights[1] = weights[2] = weights[3] = 30.0;
  weights[6] = weights[7] = 20.0;
  std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
  std::string out;
  for (std::size_t i = 0; i < tokens; ++i)
    out += kTokens[pick(random)];
  return out;
}

TEST(ScreenRecord, RandomStreamsShowAsFed) {
  std::mt19937 random(20261213);
  std::uniform_int_distribution<std::size_t> pieceOf(1, 600);
  std::uniform_int_distribution<std::size_t> compactOf(32, 3000);
  for (int round = 0; round < 150; ++round) {
    const std::string stream = RandomStream(random, 1500);
    ExpectKeptAsFed(stream, pieceOf(random), compactOf(random), 5,
                    "random stream " + std::to_string(round));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace gatepost::testing
