#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <gatepost/check_time.h>
#include <gatepost/door_record.h>
#include <gatepost/get_input.h>

#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "tests/support/door_test.h"
#include "tests/support/occurrences.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

// A caller who types only when the clock reaches a given second.
class LineTypingAt : public MemoryLine {
 public:
  LineTypingAt(std::int32_t second, std::string bytes)
      : second_(second), bytes_(std::move(bytes)) {}
  bool InputWaiting() override {
    Release();
    return MemoryLine::InputWaiting();
  }
  int ReadByte() override {
    Release();
    return MemoryLine::ReadByte();
  }

 private:
  void Release() {
    if (bytes_.empty() || SecondsNow() != second_) return;
    Type(bytes_);
    bytes_.clear();
  }
  std::int32_t second_;
  std::string bytes_;
};

class GetInputTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartHourLongRemoteCall();
  }
};

TEST_F(GetInputTest, MaximumLengthOneEndsOnTheFirstKeyWithANewLine) {
  TypeRemote("ab");
  GetInput(1, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "a");
  EXPECT_EQ(line->sent.substr(line->sent.size() - 2), "\r\n");
  EXPECT_EQ(Door.CursorRow, 2);
  EXPECT_EQ(line->incoming.size(), 1u);
}

// Keys typed before a question is asked answer nothing; the sysop's hot keys still count.
TEST_F(GetInputTest, DroppingTypeAheadLeavesOnlyTheSysopsHotKeys) {
  TypeRemote("abc");
  TypeLocal("xy\x1b[21~z");
  DropTypeAhead();
  EXPECT_TRUE(line->incoming.empty());
  EXPECT_EQ(Keyboard().NextKey(), ExtendedKey(scan::kF10));
  EXPECT_EQ(Keyboard().NextKey(), "");
  TypeRemote("d");
  GetInput(1, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "d");
}

TEST_F(GetInputTest, EnterAloneEndsWithEmptyInput) {
  TypeRemote("\r");
  GetInput(1, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "");
  EXPECT_EQ(line->sent, "\r\n");
}

TEST_F(GetInputTest, BackspaceRubsOutOnlyWhatWasTyped) {
  // A Backspace on the empty input, then "ab", one Backspace, "c" and Enter: from either side.
  for (bool fromSysop : {false, true}) {
    console.clear();
    line->sent.clear();
    Door.CursorRow = 1;
    Door.CursorCol = 1;
    if (fromSysop) {
      TypeLocal(
          "\x7f"
          "ab\x7f"
          "c\r");
    } else {
      TypeRemote("\bab\bc\r");
    }
    GetInput(0, 0, 7, 0);
    EXPECT_EQ(Door.InputText, "ac") << fromSysop;
    EXPECT_EQ(Occurrences(line->sent, "\b \b"), 1) << fromSysop;
    Screen local;
    local.Feed(console);
    EXPECT_EQ(local.Row(1), "ac") << fromSysop;
  }
}

TEST_F(GetInputTest, BackspaceWithoutALocalMirrorStillMovesTheTrackedCursor) {
  // The local screen switched off, or no local terminal at all (the caller on standard
  // input/output): the caller's cursor went back a cell and the next echo goes there.
  struct Case {
    const char* name;
    std::int16_t screenOn;
    bool localTerminal;
  } cases[] = {{"screen off", 0, true}, {"no local terminal", -1, false}};
  for (const Case& c : cases) {
    Door.ScreenOn = c.screenOn;
    if (!c.localTerminal) UseConsole(nullptr);
    line->sent.clear();
    Door.CursorRow = 5;
    Door.CursorCol = 10;
    TypeRemote("ab\bc\r");
    GetInput(0, 0, 7, 0);
    EXPECT_EQ(Door.InputText, "ac") << c.name;
    Screen caller;
    caller.FeedCp437(line->sent);
    EXPECT_EQ(caller.Text(5, 10, 3), "ac ") << c.name;
    EXPECT_EQ(caller.Row(1), "") << c.name;
  }
}

TEST_F(GetInputTest, WordWrapMovesThePartialWordAndEndsTheInput) {
  const std::string typed =
      "hello " + std::string(73, 'x');  // the 79th character reaches column 80
  TypeRemote(typed + "more");
  GetInput(0, 0, 7, 0);
  EXPECT_EQ(Door.InputText, typed);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Row(1), "hello");
  EXPECT_EQ(local.Row(2), std::string(73, 'x'));
  EXPECT_EQ(Door.CursorRow, 2);
  EXPECT_EQ(Door.CursorCol, 74);
  EXPECT_EQ(line->incoming.size(), 4u);
}

TEST_F(GetInputTest, WithoutABlankTheEchoStaysInColumnEighty) {
  const std::string typed(85, 'x');
  TypeRemote(typed + "\r");
  GetInput(0, 0, 7, 0);
  EXPECT_EQ(Door.InputText, typed);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Row(1), std::string(80, 'x'));
  EXPECT_EQ(local.Row(2), "");
}

// Backspace on today's terminals sends DEL: it erases as Ctrl-H does.
TEST_F(GetInputTest, DeleteErasesLikeBackspace) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* echoed;
  } cases[] = {
      {"abcX\x7f\x7f"
       "de\r",
       "abde", "abcX\b \b\b \bde"},
      {"\x7f"
       "a\x7f\x7f"
       "b\r",
       "b", "a\b \bb"},
      {"ab\b\x7f"
       "c\r",
       "c", "ab\b \b\b \bc"},
      {"\x80\xc8\xff\x1b\x7fq\r", "q", "q"},
  };
  for (const Case& c : cases) {
    line->sent.clear();
    Door.CursorRow = 1;
    Door.CursorCol = 1;
    TypeRemote(c.typed);
    GetInput(0, 0, 7, 0);
    EXPECT_EQ(Door.InputText, c.stored) << c.typed;
    // The echo without its colours and positions.
    std::string echoed;
    for (std::size_t at = 0; at < line->sent.size(); ++at) {
      if (line->sent[at] == '\x1b') {
        at = line->sent.find_first_of("fm", at);
        continue;
      }
      echoed += line->sent[at];
    }
    EXPECT_EQ(echoed, std::string(c.echoed) + "\r\n") << c.typed;
  }
}

TEST_F(GetInputTest, HighBytesAreTakenWhenAllowed) {
  Door.HighAsciiInput = 1;
  TypeRemote("\x82\r");
  GetInput(0, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "\x82");
}

TEST_F(GetInputTest, TheSysopsCharacterWinsWhenBothTypeAtOnce) {
  TypeRemote("r");
  TypeLocal("l");
  GetInput(1, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "l");
}

TEST_F(GetInputTest, TimeLimitIgnoresItsSign) {
  for (long timeout : {30L, -30L}) {
    std::int32_t start = SecondsNow();
    GetInput(1, timeout, 7, 0);
    EXPECT_EQ(Door.InputText, "-1") << timeout;
    EXPECT_EQ(SecondsNow() - start, 31) << timeout;
  }
}

TEST_F(GetInputTest, AnInputSpanningMidnightDoesNotEndByItsTimeLimit) {
  clock.Set(LocalTime{1994, 1, 15, 23, 59, 50, 0});
  // 00:00:30, forty seconds on (and before the idle spell's first re-open of the line)
  auto late = std::make_unique<LineTypingAt>(30, "\r");
  line = late.get();
  UseCallerLine(std::move(late));
  Door.DoorStartMinutes = 23 * 60;
  Door.MinutesLeft = 200;
  Door.TimeOfCallMinutes = Door.DoorStartMinutes;
  GetInput(1, 30, 7, 0);
  EXPECT_EQ(Door.InputText, "");
  EXPECT_EQ(SecondsNow(), 30);
}

TEST_F(GetInputTest, SkipNewLineIsConsumedByEnterButNotByATimeOut) {
  Door.SkipNewLine = 1;
  GetInput(1, 5, 7, 0);
  EXPECT_EQ(Door.InputText, "-1");
  EXPECT_EQ(Door.SkipNewLine, 1);

  TypeRemote("\r");
  GetInput(1, 0, 7, 0);
  EXPECT_EQ(Door.SkipNewLine, 0);
  EXPECT_EQ(line->sent.find("\r\n"), std::string::npos);
}

TEST_F(GetInputTest, ArrowWordsTurnTheCallersLettersIntoWords) {
  Door.ArrowWords = 1;
  struct Case {
    const char* typed;
    const char* word;
  } cases[] = {{"H", "UP"}, {"P", "DOWN"}, {"K", "LEFT"}, {"M", "RIGHT"}};
  for (const Case& c : cases) {
    TypeRemote(c.typed);
    GetInput(5, 0, 7, 0);
    EXPECT_EQ(Door.InputText, c.word);
  }
}

TEST_F(GetInputTest, KeyCodeIsTheFirstTwoBytesLittleEndian) {
  SetKeyCode("\r");
  EXPECT_EQ(Door.KeyCode, 13);
  SetKeyCode(std::string("\0H", 2));
  EXPECT_EQ(Door.KeyCode, 18432);
  SetKeyCode("");
  EXPECT_EQ(Door.KeyCode, 0);
}

// Idle 50 to 55 s (and 110 to 115 s) a serial port is closed and opened again, pausing 2 s
// each time: a key typed at 52 s waits for the second re-open. Any other line takes it at once.
TEST_F(GetInputTest, AKeyTypedInTheIdleWindowsIsTakenAtOnceOffASerialPort) {
  struct Case {
    bool serialPort;
    int closes;
    std::int32_t takenAfter;  // idle seconds
  } cases[] = {{false, 0, 52}, {true, 2, 54}};
  for (const Case& c : cases) {
    const std::int32_t lastKey = SecondsNow();
    auto late = std::make_unique<LineTypingAt>(lastKey + 52, "a");
    late->serialPort = c.serialPort;
    line = late.get();
    UseCallerLine(std::move(late));
    Door.ComPort = 1;
    Door.LastKeyTime = lastKey;
    GetInput(1, 0, 7, 0);
    EXPECT_EQ(Door.InputText, "a") << c.serialPort;
    EXPECT_NE(line->sent.find('a'), std::string::npos) << c.serialPort;  // the echo
    EXPECT_EQ(line->closes, c.closes) << c.serialPort;
    EXPECT_EQ(SecondsNow() - lastKey, c.takenAfter) << c.serialPort;
  }
}

TEST_F(GetInputTest, KeysRenewTheLastKeyTime) {
  clock.Set(LocalTime{1994, 1, 15, 14, 5, 0, 0});
  auto late = std::make_unique<LineTypingAt>(14 * 3600 + 5 * 60 + 20, "a");
  line = late.get();
  UseCallerLine(std::move(late));
  GetInput(1, 0, 7, 0);
  EXPECT_EQ(Door.LastKeyTime, 14 * 3600 + 5 * 60 + 20);
}

// The sysop's status clock after typed keys: drawn where it changed, and again after the
// sysop's key, which may have drawn anything on the bar; the caller's echoes all the same.
TEST_F(GetInputTest, TypedKeysDrawTheStatusClockOnlyWhereItChanged) {
  clock.Set(LocalTime{1994, 1, 15, 14, 5, 10, 0});
  TypeRemote("abc\r");
  console.clear();
  GetInput(10, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "abc");
  EXPECT_EQ(Occurrences(console, "14:05"), 1);
  for (char key : std::string("abc"))
    EXPECT_NE(line->sent.find(std::string("m") + key), std::string::npos) << key;

  TypeLocal("x");
  TypeRemote("yz\r");
  console.clear();
  GetInput(10, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "xyz");
  EXPECT_EQ(Occurrences(console, "14:05"), 2);
}

// A caller whose every key is read as the clock turns a minute.
class LineTurningTheMinute : public MemoryLine {
 public:
  explicit LineTurningTheMinute(FakeClock& clock) : clock_(clock) {}
  int ReadByte() override {
    clock_.Advance(60000);
    return MemoryLine::ReadByte();
  }

 private:
  FakeClock& clock_;
};

TEST_F(GetInputTest, AnEchoAsTheMinuteTurnsDrawsTheNewClock) {
  clock.Set(LocalTime{1994, 1, 15, 14, 5, 10, 0});
  auto turning = std::make_unique<LineTurningTheMinute>(clock);
  line = turning.get();
  UseCallerLine(std::move(turning));
  TypeRemote("ab");
  console.clear();
  // The input ends with the second key's echo: no pass after it draws the bar.
  GetInput(2, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "ab");
  EXPECT_NE(console.find("14:06"), std::string::npos);
  EXPECT_NE(console.find("14:07"), std::string::npos);
}

}  // namespace
}  // namespace gatepost::testing
