/*
 * Checks Call against a test line and console: each test starts inside a remote call the fixture
 * sets up, types bytes as the caller (TypeRemote) or the sysop (TypeLocal), and compares what key,
 * line, choose and print return with what reached the caller. Shown() reduces the bytes sent to
 * the caller to their text, so echoes and character conversions compare as plain strings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include <gatepost/door.h>
#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>

#include "door/serial/comm_control.h"
#include "tests/support/door_test.h"
#include "tests/support/occurrences.h"

namespace gatepost::testing {
namespace {

using std::chrono::seconds;

class CallTest : public DoorTest {
 protected:
  // The base fixture is set up first. Every test then begins inside a remote call with 60 minutes
  // left, as the caller test checks.
  void SetUp() override {
    DoorTest::SetUp();
    StartHourLongRemoteCall();
  }
  // What the caller's screen got, the door's colour and cursor sequences left out.
  std::string Shown() const {
    std::string text;
    const std::string& sent = line->sent;
    for (std::size_t at = 0; at < sent.size(); ++at) {
      if (sent[at] != '\x1b') {
        text += sent[at];
        continue;
      }
      // At an Esc, this steps ahead to the sequence's final byte, one in '@'..'~' other than '['.
      // The for loop's own increment then skips that byte too. For "\x1b[1;31m" the scan passes
      // '[', '1', ';', '3', '1' and stops on 'm', so nothing of it is kept.
      while (at < sent.size() && !(sent[at] >= '@' && sent[at] <= '~' && sent[at] != '['))
        ++at;
    }
    return text;
  }
};

TEST_F(CallTest, KeyDecodesTheCallersSequencesAndEchoesNothing) {
  Call call;
  TypeRemote("\x1b[Aq\x1b[21~");
  EXPECT_EQ(call.key(seconds(5)), Key::Named(NamedKey::Up));
  EXPECT_EQ(call.key(seconds(5)), Key::Char(U'q'));
  EXPECT_EQ(call.key(seconds(5)), Key::Named(NamedKey::F10));
  EXPECT_EQ(line->sent, "");
}

TEST_F(CallTest, KeyGivesNothingWhenTheTimeRunsOut) {
  Call call;
  EXPECT_EQ(call.key(seconds(3)), std::nullopt);
  // A zero wait gives nothing while no key waits, yet still returns a key already typed.
  EXPECT_EQ(call.key(seconds(0)), std::nullopt);
  TypeRemote("x");
  EXPECT_EQ(call.key(seconds(0)), Key::Char(U'x'));
}

TEST_F(CallTest, TheSysopsOrdinaryKeysAreKeysAndTheHotKeysAct) {
  Call call;
  // Down gives the caller five minutes more; 'y' is a key of the door.
  TypeLocal("\x1b[By");
  EXPECT_EQ(call.key(seconds(5)), Key::Char(U'y'));
  EXPECT_EQ(Door.TimeAdjust, 5);
}

TEST_F(CallTest, LineEndsOnEnterAndTellsATimeOutFromTypedText) {
  struct Case {
    const char* typed;
    std::optional<std::string> result;
    const char* echo;
  } cases[] = {
      {"-1\r", "-1", "-1\r\n"},
      {"\r", "", "\r\n"},
      {"", std::nullopt, "\r\n"},
      {"abc", std::nullopt, "abc\r\n"},  // no Enter before the time-out
  };
  // Each case gets a cleared line and a fresh Call, so only its own echo is compared. A time-out
  // before Enter gives nullopt but still moves the caller to a new line, as the "abc" case shows.
  for (const Case& c : cases) {
    line->sent.clear();
    Call call;
    TypeRemote(c.typed);
    LineOptions options;
    options.timeout = seconds(30);
    EXPECT_EQ(call.line(options), c.result) << c.typed;
    EXPECT_EQ(Shown(), c.echo) << c.typed;
  }
}

TEST_F(CallTest, LineStopsTakingAtItsMaximumAndWaitsForEnter) {
  Call call;
  TypeRemote(
      "abcdef\x7f"
      "xyz\rnext");
  LineOptions options;
  options.max = 3;
  // With max 3, "abc" is taken and d, e, f are dropped. DEL erases c (echoed as "\b \b"), x takes
  // its place, y and z are dropped, and Enter ends the line as "abx".
  EXPECT_EQ(call.line(options), "abx");
  EXPECT_EQ(Shown(), "abc\b \bx\r\n");
  EXPECT_EQ(call.key(seconds(1)), Key::Char(U'n')) << "what follows Enter waits";
}

TEST_F(CallTest, LineErasesWithBackspaceAndDelAndShowsTheMask) {
  Call call;
  TypeRemote("pq\b\x7f\x7fse\x82\r");
  LineOptions options;
  options.mask = U'*';
  // Each kept character echoes as the mask. \b erases q and the first DEL erases p; the second DEL
  // finds the line empty and echoes nothing. Then \x82 comes in as é.
  EXPECT_EQ(call.line(options), "seé");
  EXPECT_EQ(Shown(), "**\b \b\b \b***\r\n");
}

TEST_F(CallTest, ChooseWaitsForOneOfItsKeysCaseBlind) {
  Call call;
  TypeRemote("x\x1b[A1r");
  // x, Up and 1 are skipped; 'r' matches R case-blind, and the answer is the letter as written in
  // the choices.
  EXPECT_EQ(call.choose("ARQ"), 'R');
  TypeRemote("q");
  EXPECT_EQ(call.choose("arq"), 'q');
  EXPECT_EQ(line->sent, "");
}

TEST_F(CallTest, UnicodeGoesOutInTheCallersCharacterSet) {
  struct Case {
    bool utf8;
    const char* shown;
  } cases[] = {
      {false, "caf\x82 \xb0\xdb ? ~x~"},
      {true, "café ░█ ? ~x~"},
  };
  // The CP437 case runs before UseUtf8ForCaller, and the call is restarted so the character set
  // applies. In both cases ✓ goes out as '?', and the plain print leaves the tildes alone.
  for (const Case& c : cases) {
    if (c.utf8) UseUtf8ForCaller();
    CloseComm();
    StartHourLongRemoteCall();
    line->sent.clear();
    Call call;
    call.print("café ░█ ✓ ~x~");
    EXPECT_EQ(Shown(), c.shown) << c.utf8;
  }
}

TEST_F(CallTest, TypedCharactersComeBackAsUnicodeFromEitherCharacterSet) {
  struct Case {
    bool utf8;
    const char* typed;
  } cases[] = {
      {false, "\x82\xe1\r"},
      {true, "é\xc3\x9f\r"},
  };
  for (const Case& c : cases) {
    if (c.utf8) UseUtf8ForCaller();
    CloseComm();
    StartHourLongRemoteCall();
    Call call;
    TypeRemote(c.typed);
    // Both character sets give the same Unicode text: CP437 bytes \x82 and \xe1, or UTF-8 é and ß.
    EXPECT_EQ(call.line(), "éß") << c.utf8;
  }
}

TEST_F(CallTest, MarkupIsOnlyForTheMarkupPrint) {
  Call call;
  call.print("a ~b~ |c|");
  call.print(Markup{"~d~"});
  // Only the Markup print takes "~d~" as markup and shows d; the plain print keeps every tilde and
  // bar.
  EXPECT_EQ(Shown(), "a ~b~ |c|d");
}

TEST_F(CallTest, NewLinesAndLongTextKeepTheCursorRight) {
  Call call;
  call.print("one\r\ntwo\n");
  EXPECT_EQ(Door.CursorRow, 3);
  EXPECT_EQ(Door.CursorCol, 1);
  call.at(5, 70);
  call.print(std::string(15, 'z'));
  // From column 70, the first 11 z's fill the row to column 80. The other 4 wrap to row 6, columns
  // 1 to 4, leaving the cursor at column 5.
  EXPECT_EQ(Door.CursorRow, 6);
  EXPECT_EQ(Door.CursorCol, 5);
}

TEST_F(CallTest, TheCallerIsSeenInPlainTypes) {
  Door.UserName =
      "Ann \x8e"
      "berg";
  Door.FirstName = "Ann";
  Door.SysopAlias = "Mermaid";
  Door.NodeNumber = 3;
  Door.BbsName = "|09Lagoon";
  Call call;
  const Caller caller = call.caller();
  EXPECT_EQ(caller.name, "Ann Äberg");
  EXPECT_EQ(caller.handle, "Mermaid");
  EXPECT_EQ(caller.node, 3);
  EXPECT_EQ(caller.minutesLeft, std::chrono::minutes(60));
  EXPECT_TRUE(caller.ansi);
  EXPECT_FALSE(caller.local);
  EXPECT_EQ(caller.characterSet, CharacterSet::Cp437);
  EXPECT_EQ(caller.boardName, "|09Lagoon");
}

// The callback comes once, at the first wait with a minute left before the time watch ends
// the call, and the call ends as before.
TEST_F(CallTest, TimeRunningOutIsToldOnceBeforeTheCallEnds) {
  Door.MinutesLeft = 4;
  int told = 0;
  std::chrono::minutes leftWhenTold{0};
  Call call;
  call.onTimeRunningOut([&] {
    ++told;
    leftWhenTold = call.timeLeft();
  });
  // After a 60-second wait at 4 minutes left, the callback has not run. 20-second waits then go on
  // until the call ends by throwing ProgramEnded, and by then the callback has run once and seen
  // timeLeft at 2 minutes.
  EXPECT_EQ(call.key(seconds(60)), std::nullopt);
  EXPECT_EQ(told, 0);
  EXPECT_THROW(
      {
        for (;;)
          call.key(seconds(20));
      },
      ProgramEnded);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(leftWhenTold, std::chrono::minutes(2));
}

// The sysop's status clock while a line is typed: drawn once a line while it stands, not again
// with every echo; the caller's echoes all the same.
TEST_F(CallTest, TypedKeysDrawTheStatusClockOnlyWhereItChanged) {
  clock.Set(LocalTime{1994, 1, 15, 14, 5, 10, 0});
  Call call;
  TypeRemote("abc\r");
  // Clearing the console first counts only what line() draws: one "14:05" for four keys.
  console.clear();
  EXPECT_EQ(call.line(LineOptions{}), "abc");
  EXPECT_EQ(Occurrences(console, "14:05"), 1);
  EXPECT_EQ(Shown(), "abc\r\n");

  // The sysop's key is typed into the line as the caller's are.
  TypeLocal("x");
  TypeRemote("yz\r");
  console.clear();
  EXPECT_EQ(call.line(LineOptions{}), "xyz");
  EXPECT_EQ(Occurrences(console, "14:05"), 1);
  // The sysop's x is echoed to the caller like the rest. The caller's text accumulates because
  // line->sent is not cleared in between.
  EXPECT_EQ(Shown(), "abc\r\nxyz\r\n");
}

}  // namespace
}  // namespace gatepost::testing
