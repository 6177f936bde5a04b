/*
 * Checks that ScreenModel, fed what a LocalConsole draws, keeps enough to rebuild the screen: its
 * Replay, fed to a fresh Screen, must match a Screen that saw every byte. RecordingMirror collects
 * the console's output, and Screen turns bytes into cells compared over 25 rows of 80 columns.
 * Fixed cases, seeded random drawing, byte-by-byte feeding and single glyphs each probe a
 * different part of the model: escape sequences, input cut anywhere, and the character set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "door/lowlevel/local_console.h"
#include "door/seat/screen_model.h"
#include "tests/support/recording_mirror.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

void ExpectSameScreens(const Screen& live, const Screen& replayed, const std::string& name) {
  // Every cell of the 25 by 80 screen is compared by text and background.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const ScreenCell a = live.Cell(row, col);
      const ScreenCell b = replayed.Cell(row, col);
      ASSERT_EQ(a.text, b.text) << name << " at " << row << "," << col << "\n" << live.Dump();
      ASSERT_EQ(a.bg, b.bg) << name << " at " << row << "," << col;
      // Foreground and blink show nothing on a blank cell, so they are only compared where a glyph
      // stands.
      if (a.text != " ") {
        ASSERT_EQ(a.fg, b.fg) << name << " at " << row << "," << col;
        ASSERT_EQ(a.blink, b.blink) << name << " at " << row << "," << col;
      }
    }
  }
  // The cursor must match too, since drawing after the replay goes on from it.
  ASSERT_EQ(live.CursorRow(), replayed.CursorRow()) << name;
  ASSERT_EQ(live.CursorCol(), replayed.CursorCol()) << name;
}

// Draws `before`, replays the model into a fresh terminal, then draws `after` on both: the
// terminal that saw it all and the one that only got the replay must show the same.
void ExpectReplayMatches(const std::string& name, const std::function<void(LocalConsole&)>& before,
                         const std::function<void(LocalConsole&)>& after) {
  RecordingMirror recorder;
  LocalConsole console;
  // The mirror is set before Start, so anything Start draws is recorded too.
  console.SetMirror(&recorder);
  console.Start();
  before(console);
  ScreenModel model;
  // The model and the live terminal get the same recorded bytes; the second terminal only ever
  // sees the model's Replay.
  model.Feed(recorder.drawn);
  Screen live;
  live.Feed(recorder.drawn);
  Screen replayed;
  replayed.Feed(model.Replay());
  ExpectSameScreens(live, replayed, name + " (replayed)");

  // After clearing, only the `after` drawing goes to both terminals, and the replayed one must
  // carry on from the rebuilt state.
  recorder.drawn.clear();
  after(console);
  live.Feed(recorder.drawn);
  replayed.Feed(recorder.drawn);
  ExpectSameScreens(live, replayed, name + " (then live)");
}

void Lines(LocalConsole& console, int count) {
  for (int i = 0; i < count; ++i) {
    // Cycles through 16 foregrounds and 8 backgrounds, so each line changes colour.
    console.SetColor(i % 16, i % 8);
    // Control and upper-half bytes go in among the ordinary text written through Write.
    console.Write("Line " + std::to_string(i) + " \x01\x1b\xdb\xb0 text");
    console.NewLine();
  }
}

void StatusBar(LocalConsole& console) {
  // Row 24 is filled and row 25 written straight into cells, forming a bar that is drawn outside
  // the console's text flow.
  console.FillRow(24, 0x70);
  console.WriteCells(24, 1, "1 (LOCAL) Ann Lee", 0x70);
  console.WriteCells(25, 1, std::string(80, '\xcd'), 0x1f);
}

TEST(ScreenModel, ReplayShowsWhatTheConsoleDrewAndLiveDrawingGoesOnFromIt) {
  struct Case {
    const char* name;
    std::function<void(LocalConsole&)> before;
    std::function<void(LocalConsole&)> after;
  } cases[] = {
      {"a blank screen", [](LocalConsole&) {}, [](LocalConsole& c) { Lines(c, 3); }},
      {"text scrolled above the bar",
       [](LocalConsole& c) {
         StatusBar(c);
         // Forty lines overflow the 25-row screen, so the text must scroll while the bar rows are
         // kept.
         Lines(c, 40);
       },
       [](LocalConsole& c) { Lines(c, 5); }},
      {"a screen file's moves, erases and saved cursor",
       [](LocalConsole& c) {
         // Moves, erases, colours and a saved cursor sent as escape sequences; `after` restores a
         // saved cursor, so the model must have kept where it was.
         c.Write("\x1b[2J\x1b[5;10H\x1b[1;33;44mBox\x1b[s\x1b[20;1H\x1b[K\x1b[0;5;31mBlink");
         // The literal is split after the escape byte because a C++ hex escape would swallow the
         // following 7 as one more digit.
         c.Write(
             "\x1b[3A\x1b[4C\x1b[1J\x1b"
             "7\x1b[10;70H\x1b[0;32m##");
       },
       [](LocalConsole& c) {
         c.Write(
             "\x1b"
             "8after\x1b[u more");
         Lines(c, 25);
       }},
      {"a wrap pending at the last column",
       [](LocalConsole& c) {
         // abcdef fills columns 75 to 80 and so reaches the last column; the ten digits from
         // column 70 fill 70 to 79, and `after` writes on from there across the right edge.
         c.MoveCursor(10, 75);
         c.Write("abcdef");
         c.MoveCursor(23, 70);
         c.Write("0123456789");
       },
       [](LocalConsole& c) { c.Write("wrapped"); }},
      {"the whole screen as the window, cursor hidden",
       [](LocalConsole& c) {
         StatusBar(c);
         // The window covers rows 1 to 25, the bar's rows included, before the 30 lines drawn
         // after it.
         c.SetWindow(1, 25);
         c.SetColor(7, 0);
         c.ShowCursor(false);
         c.Clear();
       },
       [](LocalConsole& c) { Lines(c, 30); }},
      {"text from outside with control bytes",
       [](LocalConsole& c) {
         // The length is given explicitly so the string goes on past its zero byte.
         c.WriteText(std::string("\x07\x08\x09\x0a\x0d\x1b[31m\x00\x7f", 11));
       },
       [](LocalConsole& c) { c.WriteText("\x1b[2J"); }},
  };
  for (const Case& test : cases)
    ExpectReplayMatches(test.name, test.before, test.after);
}

// Drawing of every kind the console does, picked at random with a fixed seed.
TEST(ScreenModel, ReplayMatchesAfterMixedDrawing) {
  // Twenty seeds; the same lambda draws with the same generator, so `after` continues the sequence
  // with 200 new steps instead of repeating `before`.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    auto draw = [&random](LocalConsole& c) {
      for (int step = 0; step < 200; ++step) {
        const int row = static_cast<int>(random() % 25) + 1;
        const int col = static_cast<int>(random() % 80) + 1;
        // Nine kinds of step, cases 0 to 8, with the last one taken by default.
        switch (random() % 9) {
          case 0:
            c.MoveCursor(row, col);
            break;
          case 1:
            // Foregrounds run up to 31, past the 16 that Lines uses.
            c.SetColor(static_cast<int>(random() % 32), static_cast<int>(random() % 8));
            break;
          case 2:
            c.Write(std::string(random() % 100, static_cast<char>('A' + random() % 26)));
            break;
          case 3:
            c.NewLine();
            break;
          case 4:
            c.WriteCells(row, col, "\xb0\xb1\xb2 cells", static_cast<int>(random() % 256));
            break;
          case 5:
            c.Write("\x1b[" + std::to_string(random() % 4) + "K\x1b[" +
                    std::to_string(random() % 3) + "C\x08\x09");
            break;
          case 6:
            // The window ends at row 23 or 25, so steps run with the two bottom rows both outside
            // and inside it.
            c.SetWindow(1, random() % 2 == 0 ? 23 : 25);
            break;
          case 7:
            // Inside the window: libvterm lets these cross the margins, a VT100 does not.
            c.MoveCursor(static_cast<int>(random() % 12) + 6, col);
            c.Write("\x1b[" + std::to_string(random() % 5) + "B\x1b[" +
                    std::to_string(random() % 5) + "A\x1b[" + std::to_string(random() % 90) +
                    "D\r");
            break;
          default:
            // Saves the cursor, writes one character elsewhere and restores it, so the restore
            // must land where the save was.
            c.Write(
                "\x1b"
                "7\x1b[" +
                std::to_string(row) + ";" + std::to_string(col) +
                "Hx\x1b"
                "8");
            break;
        }
      }
    };
    ExpectReplayMatches("seed " + std::to_string(seed), draw, draw);
  }
}

// A sequence whole in what is fed is taken at once, one cut across pieces a byte at a time:
// both ways give the same screen, whatever the drawing.
TEST(ScreenModel, AWholeDrawingAndOneFedAByteAtATimeGiveTheSameScreen) {
  // Tokens include sequences with empty, huge and overlong parameter lists, multi-byte UTF-8, a
  // lone escape byte and controls, so random joins cut sequences in every way.
  const std::string tokens[] = {"\r\n",
                                "text ",
                                std::string(83, '#'),
                                "\x1b[1;33;44m",
                                "\x1b[0m",
                                "\x1b[12;70H",
                                "\x1b[m",
                                "\x1b[;5H",
                                "\x1b[7;f",
                                "\x1b[99999;3H",
                                "\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;5m",
                                "\x1b[0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;4m",
                                "\x1b[3C",
                                "\x1b[2D",
                                "\x1b[K",
                                "\x1b[2J",
                                "\x1b[s",
                                "\x1b[u",
                                "\x1b"
                                "7",
                                "\x1b"
                                "8",
                                "\x1b[3;20r",
                                "\x1b[r",
                                "\x1b[?7l",
                                "\x1b[?7h",
                                "\x1b[?25l",
                                "\u2588\u00e9",
                                "\x1b[" + std::string(31, '1') + "m",
                                "\x1b[" + std::string(32, '1') + "m",
                                "\x1b[\xc3\xa9m",
                                "\x1b",
                                "\b\t",
                                "\x7f",
                                "\n"};
  // A fixed seed makes any failing round repeatable.
  std::mt19937 random(4242);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(tokens) - 1);
  for (int round = 0; round < 50; ++round) {
    std::string drawing;
    for (int i = 0; i < 400; ++i)
      drawing += tokens[pick(random)];
    ScreenModel whole;
    whole.Feed(drawing);
    ScreenModel bytes;
    // Each byte is fed as its own view, so every sequence and every multi-byte character arrives
    // split.
    for (char byte : drawing)
      bytes.Feed(std::string_view(&byte, 1));
    // The Replay output must match byte for byte, then every cell's glyph and attribute.
    ASSERT_EQ(whole.Replay(), bytes.Replay()) << "round " << round;
    for (int row = 1; row <= ScreenModel::kRows; ++row) {
      for (int col = 1; col <= ScreenModel::kColumns; ++col) {
        ASSERT_EQ(whole.GlyphAt(row, col), bytes.GlyphAt(row, col)) << row << "," << col;
        ASSERT_EQ(whole.AttributeAt(row, col), bytes.AttributeAt(row, col)) << row << "," << col;
      }
    }
  }
}

// Each input that is not a glyph of the PC set comes back as U+FFFD, the replacement character, so
// no such sequence can act as a control after replay.
TEST(ScreenModelCells, KeepEachGlyphOfThePcSetAndStandInForOthersBeyondTheFirstPlane) {
  struct Case {
    const char* fed;
    const char* replayed;
  };
  const Case cases[] = {
      {"A", "A"},                  // one byte
      {"\u00e9", "\u00e9"},        // two: PC 0x82
      {"\u2588", "\u2588"},        // three: PC 0xDB
      {"\U0001F600", "\uFFFD"},    // four: no PC glyph needs one
      {"\xc0\x9b", "\uFFFD"},      // an overlong Esc: never a control in the replay
      {"\u009b", "\uFFFD"},        // a C1 control
      {"\xed\xa0\x80", "\uFFFD"},  // a surrogate
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.fed);
    ScreenModel model;
    // A cursor move fed first places the glyph at row 5, column 7, where it is read back after the
    // replay.
    model.Feed(std::string("\x1b[5;7H") + one.fed);
    Screen replayed;
    replayed.Feed(model.Replay());
    EXPECT_EQ(replayed.Cell(5, 7).text, one.replayed);
  }
}

}  // namespace
}  // namespace gatepost::testing
