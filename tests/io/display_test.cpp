/*
 * Checks Display, which sends a text to the caller as a cursor position and ANSI colour runs,
 * mirrors it on the sysop's console, and tracks the caller's cursor in the door record. Marker
 * pairs such as ~...~ or ^...^ colour the text between them, with a % prefix for blink and a *
 * prefix for the plain, not bold, colour. After the text, the arguments used here are in turn
 * foreground, background, blink, bell, row, column, new line, centre and case conversion. Further
 * tests match DisplayTyped's echo against raw Display and follow gathered output,
 * CallerOutputAtOnce and the output watch.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <gatepost/display.h>
#include <gatepost/door_record.h>

#include "door/lowlevel/output_gathering.h"
#include "door/serial/comm_control.h"
#include "io/display_typed.h"
#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

const std::string kEsc = "\x1b";
const std::string kReset = "\x1b[0m";

class DisplayTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    // A remote call is started so output reaches the memory line that Sent reads and empties.
    StartRemoteCall();
  }
  // What the caller received from one call, the line emptied for the next.
  std::string Sent() {
    std::string sent = line->sent;
    line->sent.clear();
    return sent;
  }
};

TEST_F(DisplayTest, CentresTheGameLineWithAMarkerPair) {
  // Centred: with its markers dropped the text has 20 characters, so it starts at column 30, (80 -
  // 20) / 2, whatever column is given, and leaves the cursor at 30 + 20 = 50.
  Display("You're ^pretty smart^!", 15, 0, 0, 0, 16, 28, 0, 1, 0);
  EXPECT_EQ(Sent(),
            "\x1b[16;30f\x1b[1;37;40mYou're \x1b[0m\x1b[1;31;40mpretty smart\x1b[0m"
            "\x1b[1;37;40m!\x1b[0m");
  EXPECT_EQ(Door.CursorRow, 16);
  EXPECT_EQ(Door.CursorCol, 50);
}

TEST_F(DisplayTest, BlinksAPrefixedPairInsideTheEnterPrompt) {
  // Visible text " Press <ENTER> to Continue " is 27 characters: (80 - 27) / 2 rounds down to 26,
  // and the cursor ends at 26 + 27 = 53. The %} pair sends its bold colour and then the blink
  // sequence.
  Display(" Press <%}ENTER}> to Continue ", 12, 0, 0, 0, 23, 1, 0, 1, 0);
  EXPECT_EQ(Sent(),
            "\x1b[23;26f\x1b[1;31;40m Press <\x1b[0m\x1b[1;37;40m\x1b[5;37;40mENTER\x1b[0m"
            "\x1b[1;31;40m> to Continue \x1b[0m");
  EXPECT_EQ(Door.CursorCol, 53);
}

TEST_F(DisplayTest, ColoursEachMarkerAndPrefix) {
  const std::string base = "\x1b[0;37;40m";
  struct Case {
    const char* text;
    std::string pair;  // the pair's colour sequence(s)
    const char* plain;
  } cases[] = {
      {"~a~", "\x1b[1;34;40m", "a"},
      {"`a`", "\x1b[1;32;40m", "a"},
      {"@a@", "\x1b[1;36;40m", "a"},
      {"^a^", "\x1b[1;31;40m", "a"},
      {"|a|", "\x1b[1;35;40m", "a"},
      {"{a{", "\x1b[1;33;40m", "a"},
      {"}a}", "\x1b[1;37;40m", "a"},
      {"*}a}", "\x1b[0;37;40m", "a"},
      {"%@a@", "\x1b[1;36;40m\x1b[5;36;40m", "a"},
      {"%*@a@", "\x1b[5;36;40m", "a"},
      {"*%@a@", "\x1b[5;36;40m", "a"},
  };
  for (const Case& c : cases) {
    Display(c.text, 7, 0, 0, 0, 1, 1);
    // Each pair is framed alike: the base colour and a reset before it, a reset after it, then the
    // base colour again for what follows (nothing here) and a closing reset. The cases show % adds
    // blink after the bold colour, and %* or *% together send the blink sequence alone.
    EXPECT_EQ(Sent(), "\x1b[1;1f" + base + kReset + c.pair + "a" + kReset + base + kReset)
        << c.text;
    EXPECT_EQ(PlainForm(c.text), c.plain) << c.text;
  }
}

TEST_F(DisplayTest, ShowsTheGameChoiceLineWithDarkerLetters) {
  // "*}" shows its pair in grey (0;37), and the ten visible characters leave the cursor at column
  // 11.
  Display("T*}he} C*}hoice}", 15, 0, 0, 0, 1, 1);
  const std::string white = "\x1b[1;37;40m";
  const std::string grey = "\x1b[0;37;40m";
  EXPECT_EQ(Sent(), "\x1b[1;1f" + white + "T" + kReset + grey + "he" + kReset + white + " C" +
                        kReset + grey + "hoice" + kReset + white + kReset);
  EXPECT_EQ(Door.CursorCol, 1 + 10);
}

TEST_F(DisplayTest, ShowsALoneMarkerAsItIs) {
  // A % not followed by a marker and an @ without a partner are shown as typed; 10 characters from
  // column 3 end at 13.
  Display("50% @ home", 7, 0, 0, 0, 2, 3);
  EXPECT_EQ(Sent(), "\x1b[2;3f\x1b[0;37;40m50% @ home" + kReset);
  EXPECT_EQ(Door.CursorCol, 13);
}

TEST_F(DisplayTest, AnInnerPairReturnsToTheCallsOwnColour) {
  // After the inner ^ pair closes, "z" goes back to the call's own grey base, not to the cyan of
  // the outer pair.
  Display("@x^y^z@", 7, 0, 0, 0, 1, 1);
  const std::string base = "\x1b[0;37;40m";
  const std::string cyan = "\x1b[1;36;40m";
  const std::string red = "\x1b[1;31;40m";
  EXPECT_EQ(Sent(), "\x1b[1;1f" + base + kReset + cyan + "x" + kReset + red + "y" + kReset + base +
                        "z" + kReset + base + kReset);
  EXPECT_EQ(PlainForm("@x^y^z@"), "xyz");
}

TEST_F(DisplayTest, BlinksTheBaseText) {
  Display("hi", 15, 1, 1, 0, 1, 1);
  // A bright foreground blinks as its bold colour followed by the blink sequence, a dark one as
  // the blink sequence alone; background 1 gives 44.
  EXPECT_EQ(Sent(), "\x1b[1;1f\x1b[1;37;44m\x1b[5;37;44mhi" + kReset);
  Display("hi", 4, 0, 1, 0, 1, 1);
  EXPECT_EQ(Sent(), "\x1b[1;1f\x1b[5;31;40mhi" + kReset);
  // The text after a pair blinks again.
  Display("a~b~c", 4, 0, 1, 0, 1, 1);
  EXPECT_EQ(Sent(), "\x1b[1;1f\x1b[5;31;40ma" + kReset + "\x1b[1;34;40mb" + kReset +
                        "\x1b[5;31;40mc" + kReset);
}

TEST_F(DisplayTest, RawTextShowsMarkersAndCountsThem) {
  // RawText lasts one call: the markers are shown as text and counted in the cursor (1 + 3 = 4),
  // then the flag is cleared so the next call colours again.
  Door.RawText = 1;
  Display("~a@", 7, 0, 0, 0, 1, 1);
  EXPECT_EQ(Sent(), "\x1b[1;1f\x1b[0;37;40m~a@" + kReset);
  EXPECT_EQ(Door.CursorCol, 4);
  EXPECT_EQ(Door.RawText, 0);
  Display("~a~", 7, 0, 0, 0, 1, 1);
  EXPECT_NE(Sent().find("\x1b[1;34;40m"), std::string::npos);
}

// The echo of typed text is raw Display's output, on both screens, built another way.
TEST_F(DisplayTest, TypedTextShowsAsRawDisplayShowsIt) {
  struct Case {
    std::string text;
    int row, col, fg, bg;
    std::int16_t ansi, colour, local, screen;
  } cases[] = {
      {"a", 3, 16, 10, 0, -1, -1, 0, -1},    {"~a^", 5, 2, 14, 1, -1, -1, 0, -1},
      {"z", 23, 80, 15, 0, -1, -1, 0, -1},   {"", 4, 9, 10, 0, -1, -1, 0, -1},
      {"word", 30, 90, 7, 0, -1, -1, 0, -1}, {"\x01\xb2", 2, 7, 12, 4, -1, -1, 0, -1},
      {"plain", 6, 1, 10, 0, 0, 0, 0, -1},   {"grey", 6, 1, 10, 0, -1, 0, 0, -1},
      {"local", 7, 3, 11, 0, -1, -1, 1, -1}, {"dark", 8, 4, 11, 0, -1, -1, 0, 0},
  };
  struct Shown {
    std::string caller, local;
    int row, col, rawText;
  };
  // Sets the door record from the case, clears both captures, runs either DisplayTyped or raw
  // Display, and returns what each screen got, the tracked cursor and RawText.
  auto show = [&](const Case& c, bool typed) {
    Door.AnsiMode = c.ansi;
    Door.ColorMode = c.colour;
    Door.LocalMode = c.local;
    Door.ScreenOn = c.screen;
    Door.CursorRow = static_cast<std::int16_t>(c.row);
    Door.CursorCol = static_cast<std::int16_t>(c.col);
    Sent();
    // Both start with the cursor where the console cannot know it stands.
    Console().Write("\x1b[1;1H");
    console.clear();
    if (typed) {
      DisplayTyped(c.text, c.fg, c.bg, false);
    } else {
      Door.RawText = 1;
      Display(c.text, c.fg, c.bg);
    }
    return Shown{Sent(), console, Door.CursorRow, Door.CursorCol, Door.RawText};
  };
  // The sysop's terminal is set up by the first drawing.
  Display("", 7, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Shown raw = show(c, false);
    const Shown typed = show(c, true);
    EXPECT_EQ(typed.caller, raw.caller);
    EXPECT_EQ(typed.local, raw.local);
    EXPECT_EQ(typed.row, raw.row);
    EXPECT_EQ(typed.col, raw.col);
    EXPECT_EQ(typed.rawText, raw.rawText);
    // The caller gets nothing when LocalMode is on, or for an empty text when AnsiMode is anything
    // but -1; the empty case here with AnsiMode -1 still sends its position.
    EXPECT_EQ(raw.caller.empty(), c.local != 0 || (c.text.empty() && c.ansi != -1));
  }
}

TEST_F(DisplayTest, ClampsAndCentres) {
  struct Case {
    std::string text;
    int row, col, centre;
    int wantRow, wantCol;  // where the text starts
  } cases[] = {
      {"x", 30, 5, 0, 23, 5},
      {"x", -4, 95, 0, 1, 80},
      {std::string(20, 'a'), 3, 7, 1, 3, 30},
      {std::string(79, 'a'), 3, 7, 1, 3, 1},
      {std::string(80, 'a'), 3, 7, 1, 3, 1},
      {std::string(81, 'a'), 3, 7, 1, 3, 7},
      {std::string(21, 'a'), 3, 7, 1, 3, 29},
  };
  for (const Case& c : cases) {
    Display(c.text, 7, 0, 0, 0, c.row, c.col, 0, c.centre);
    std::string position =
        "\x1b[" + std::to_string(c.wantRow) + ";" + std::to_string(c.wantCol) + "f";
    // rfind with position 0 tests that the output begins with the position: row 30 clamps to 23,
    // row -4 to 1, column 95 to 80, and 81 characters are too long to centre, so column 7 stays.
    EXPECT_EQ(Sent().rfind(position, 0), 0u) << c.text.size() << " at " << c.row << "," << c.col;
    int end = c.wantCol + static_cast<int>(c.text.size());
    // The tracked cursor stops at column 80, e.g. 7 + 81 gives 80.
    EXPECT_EQ(Door.CursorCol, end > 80 ? 80 : end);
  }
}

TEST_F(DisplayTest, ZeroKeepsTheCursor) {
  Door.CursorRow = 7;
  Door.CursorCol = 12;
  // With no row or column given, Display starts at the tracked 7,12 and moves past the two
  // characters to 14; a row of 0 with column 40 keeps only the row.
  Display("ab", 7, 0);
  EXPECT_EQ(Sent().rfind("\x1b[7;12f", 0), 0u);
  EXPECT_EQ(Door.CursorCol, 14);
  Display("c", 7, 0, 0, 0, 0, 40);
  EXPECT_EQ(Sent().rfind("\x1b[7;40f", 0), 0u);
}

TEST_F(DisplayTest, AnEmptyTextStillMovesTheCallersCursor) {
  Display("", 0, 0, 0, 0, 5, 9);
  // Colour 0 on 0 still sends its sequence, and an empty text moves the cursor without advancing
  // it.
  EXPECT_EQ(Sent(), "\x1b[5;9f\x1b[0;30;40m" + kReset);
  EXPECT_EQ(Door.CursorCol, 9);
}

TEST_F(DisplayTest, ACallerWithoutAnsiGetsThePlainText) {
  Door.AnsiMode = 0;
  // Without ANSI the caller gets only the text with its markers dropped and the bell, with no
  // position or colour, while the console still places it at row 4, column 10.
  Display("~Hi~ there", 14, 0, 0, 1, 4, 10);
  EXPECT_EQ(Sent(), "Hi there\a");
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Text(4, 10, 8), "Hi there");
}

TEST_F(DisplayTest, ACallerWithoutColourGetsPositionAndPlainText) {
  Door.ColorMode = 0;
  Display("~Hi~ there", 14, 0, 0, 0, 4, 10);
  // Colour off keeps the position and the closing reset but drops every colour sequence.
  EXPECT_EQ(Sent(), "\x1b[4;10fHi there" + kReset);
}

TEST_F(DisplayTest, TheBellGoesToTheCallerOnly) {
  Display("ding", 7, 0, 0, 1, 1, 1);
  EXPECT_EQ(Sent(), "\x1b[1;1f\x1b[0;37;40mding" + kReset + "\a");
  EXPECT_EQ(console.find('\a'), std::string::npos);
  CloseComm();
  Door.LocalMode = 1;
  Display("ding", 7, 0, 0, 1, 1, 1);
  // After CloseComm and with LocalMode on, nothing reaches the line, and the console never gets
  // the bell.
  EXPECT_EQ(console.find('\a'), std::string::npos);
  EXPECT_EQ(line->sent, "");
}

TEST_F(DisplayTest, MirrorsOnTheLocalScreenInColour) {
  Display("You're ^pretty smart^!", 15, 0, 0, 0, 16, 28, 0, 1, 0);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Text(16, 30, 20), "You're pretty smart!");
  EXPECT_EQ(local.Cell(16, 30).fg, 15);
  // Column 37 is the "p" of the red pair, bright red 12; column 49 is the "!" back in white 15.
  EXPECT_EQ(local.Cell(16, 37).fg, 12);
  EXPECT_EQ(local.Cell(16, 49).fg, 15);
  console.clear();
  Door.ScreenOn = 0;
  Display("hidden", 7, 0, 0, 0, 3, 1);
  EXPECT_EQ(console.find("hidden"), std::string::npos);
}

TEST_F(DisplayTest, ConvertsTheCallersTextWhenAsked) {
  std::string text = "Mixed Case";
  // The tenth argument rewrites the caller's string in place: 1 upper-cases it, -1 lower-cases it,
  // and 2 leaves it as it was.
  Display(text, 7, 0, 0, 0, 1, 1, 0, 0, 1);
  EXPECT_EQ(text, "MIXED CASE");
  Display(text, 7, 0, 0, 0, 1, 1, 0, 0, -1);
  EXPECT_EQ(text, "mixed case");
  Display(text, 7, 0, 0, 0, 1, 1, 0, 0, 2);
  EXPECT_EQ(text, "mixed case");
}

TEST_F(DisplayTest, ANewLineEndsTheLine) {
  Display("line", 7, 0, 0, 0, 5, 10, 1);
  // The new-line argument adds CR LF, and the tracked cursor moves to column 1 of the next row.
  EXPECT_EQ(Sent(), "\x1b[5;10f\x1b[0;37;40mline" + kReset + "\r\n");
  EXPECT_EQ(Door.CursorRow, 6);
  EXPECT_EQ(Door.CursorCol, 1);
}

TEST_F(DisplayTest, RefreshesTheStatusClock) {
  Door.MinutesLeft = 60;
  Door.TimeOfCallMinutes = 14 * 60;
  Door.DoorStartMinutes = 14 * 60;
  clock.Set(LocalTime{1994, 1, 15, 14, 25, 0, 0});
  Display("x", 7, 0, 0, 0, 1, 1);
  // The door and the call both began at 14:00 and the clock reads 14:25, so 25 minutes are used
  // and 60 - 25 = 35 remain; the status clock shows at row 25, column 75.
  EXPECT_EQ(Door.MinutesUsed, 25);
  EXPECT_EQ(Door.MinutesRemaining, 35);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Text(25, 75, 5), "14:25");
}

// While output is gathered for a screen, a typed key's echo leaves at once with what was held
// before it, and before the sysop's screen is drawn; what comes after waits again.
TEST_F(DisplayTest, AnEchoSentAtOnceLeavesBeforeTheSysopsScreen) {
  // While output is gathered, the caller's line gets nothing; the echoNow scope sends what was
  // held along with the echo, and gathering resumes once it closes.
  GatherOutput(true);
  Display("held", 7, 0);
  EXPECT_EQ(line->sent, "");
  {
    const CallerOutputAtOnce echoNow;
    Door.RawText = 1;
    Display("k", 7, 0);
    const std::string sent = Sent();
    EXPECT_NE(sent.find("held"), std::string::npos);
    EXPECT_LT(sent.find("held"), sent.find('k'));
    EXPECT_EQ(console.find('k'), std::string::npos) << "the sysop's screen left with it";
  }
  Display("later", 7, 0);
  EXPECT_EQ(line->sent, "");
  GatherOutput(false);
  EXPECT_NE(line->sent.find("later"), std::string::npos);
  // Ending the gathering releases the held text to the caller and draws the sysop's screen, echo
  // included.
  EXPECT_NE(console.find('k'), std::string::npos);
}

// What the caller's line had been sent each time the watch saw text, and the text.
std::vector<std::pair<std::string, std::string>> watched;
// The watch's lambda captures nothing, so it reaches the line and its notes through these globals.
MemoryLine* watchedLine = nullptr;

TEST_F(DisplayTest, AnEchoIsNotedAfterItLeavesAndEverythingInTheOrderSent) {
  watched.clear();
  watchedLine = line;
  WatchCallerOutput(
      [](std::string_view text) { watched.emplace_back(watchedLine->sent, std::string(text)); });
  GatherOutput(true);
  Display("held", 7, 0);
  {
    const CallerOutputAtOnce echoNow;
    DisplayTyped("k", 7, 0, false);
  }
  Display("later", 7, 0);
  GatherOutput(false);
  WatchCallerOutput(nullptr);
  // Three notes: the held text, the echo, and the text after it.
  ASSERT_EQ(watched.size(), 3U);
  // Held text is noted before anything has gone; the echo once it and what was held before it
  // have gone.
  EXPECT_EQ(watched[0].first, "");
  EXPECT_NE(watched[0].second.find("held"), std::string::npos);
  EXPECT_NE(watched[1].first.find("held"), std::string::npos);
  EXPECT_NE(watched[1].first.find('k'), std::string::npos);
  EXPECT_NE(watched[1].second.find('k'), std::string::npos);
  EXPECT_EQ(watched[2].first.find("later"), std::string::npos);
  EXPECT_NE(watched[2].second.find("later"), std::string::npos);
  std::string noted;
  for (const auto& [sent, text] : watched)
    noted += text;
  // Joined, the noted texts equal everything sent, so the watch saw each byte once and in the
  // order it left.
  EXPECT_EQ(noted, line->sent);
}

}  // namespace
}  // namespace gatepost::testing
