/*
 * Drives the sysop's hot keys through ApplySysopKey and through GetInput during a remote call.
 * Each key is typed as its terminal byte sequence, decoded by NextKey, stored with SetKeyCode and
 * applied. Tests then check the outcome, the Door fields, the caller's line and the local Screen.
 * Local() feeds only new console bytes into one persistent Screen, so its view builds up across
 * presses. The later tests check how a sysop key and a caller key share one input pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/runtime_error.h>
#include <gatepost/screen_control.h>
#include <gatepost/sysop_keys.h>

#include "door/lowlevel/local_keyboard.h"
#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

// Keys as the sysop's terminal sends them.
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kRight = "\x1b[C";
const std::string kLeft = "\x1b[D";
const std::string kHome = "\x1b[1~";
const std::string kIns = "\x1b[2~";
const std::string kDel = "\x1b[3~";
const std::string kPgUp = "\x1b[5~";
const std::string kPgDn = "\x1b[6~";
// F3 and F4 arrive as ESC O sequences and the other function and editing keys as ESC [ ... ~. Alt
// keys are ESC followed by the letter, and a lone ESC is the Escape key.
const std::string kF3 = "\x1bOR";
const std::string kF4 = "\x1bOS";
const std::string kF7 = "\x1b[18~";
const std::string kF8 = "\x1b[19~";
const std::string kF9 = "\x1b[20~";
const std::string kF10 = "\x1b[21~";
const std::string kAltX = "\x1bx";
const std::string kAltN = "\x1bn";
const std::string kEsc = "\x1b";

class SysopKeysTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartRemoteCall();
    Door.UserName = "JOHN DOE";
    Door.DoorTitle = "LAGOON QUIZ";
    Door.DoorVersion = " 1.0";
    Door.DropFileType = 3;
    Door.SecurityLevel = 10;
    Door.MinutesLeft = 60;
    Door.DoorStartMinutes = 14 * 60 + 5;
    Door.TimeOfCallMinutes = 14 * 60 + 5;
    ClearScreen(0);
  }

  // A key the sysop presses while the input routine waits: read, coded and applied.
  SysopKeyOutcome Press(const std::string& bytes) {
    TypeLocal(bytes);
    SetKeyCode(Keyboard().NextKey());
    return ApplySysopKey();
  }

  // What the sysop's screen shows now.
  Screen& Local() {
    // Only bytes written since the previous call are fed; fed_ marks how far the console has been
    // replayed, so the one Screen keeps its state.
    local_.Feed(console.substr(fed_));
    fed_ = console.size();
    return local_;
  }

 private:
  Screen local_;
  std::size_t fed_ = 0;
};

TEST_F(SysopKeysTest, UpThreeTimesShowsFifteenMoreMinutesAtOnce) {
  // The bar is already on screen before any key, showing the 60 minutes from SetUp.
  EXPECT_EQ(Local().Text(25, 71, 3), " 60");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Press(kUp), SysopKeyOutcome::kGoOn);
  // Each Up lowers TimeAdjust by 5, and the shown remainder rises by as much: 60 - (-15) = 75.
  EXPECT_EQ(Door.TimeAdjust, -15);
  EXPECT_EQ(Local().Text(25, 71, 3), " 75");
  Press(kDown);
  EXPECT_EQ(Door.TimeAdjust, -10);
  EXPECT_EQ(Local().Text(25, 71, 3), " 70");
  EXPECT_EQ(line->sent.find("75"), std::string::npos) << "the caller is not told";
}

TEST_F(SysopKeysTest, TimeAboveTheFieldShowsAs999AndComesBack) {
  Door.MinutesLeft = 995;
  Press(kUp);
  EXPECT_EQ(Local().Text(25, 70, 4), " 999");
  // 995 + 5 = 1000 minutes remain, which does not fit the three-digit field, so 999 shows until
  // Down brings it back to 995.
  EXPECT_EQ(Door.MinutesRemaining, 1000);
  Press(kDown);
  EXPECT_EQ(Local().Text(25, 70, 4), " 995");
}

// The level's field runs up to "Times On=" in column 27; a shorter number leaves no digit of
// a longer one behind.
TEST_F(SysopKeysTest, LeftAndRightChangeTheLevelOnTheBar) {
  Press(kLeft);
  Press(kLeft);
  EXPECT_EQ(Door.SecurityLevel, 8);
  EXPECT_EQ(Local().Text(25, 15, 12), "Sec(0)=8    ");
  Press(kRight);
  EXPECT_EQ(Door.SecurityLevel, 9);
  EXPECT_EQ(Local().Text(25, 15, 12), "Sec(0)=9    ");
  for (int i = 0; i < 10; ++i)
    Press(kLeft);
  // Ten Lefts from 9 reach -1, and the minus sign takes a column of the same field.
  EXPECT_EQ(Local().Text(25, 15, 12), "Sec(0)=-1   ");
  Press(kRight);
  EXPECT_EQ(Local().Text(25, 15, 12), "Sec(0)=0    ");
  EXPECT_EQ(Local().Text(25, 27, 9), "Times On=");
}

struct CursorKeyCase {
  std::string key;
  int arrowWords;
  SysopKeyOutcome outcome;
  std::string inputText;
  int timeAdjust;
  int level;
};

TEST_F(SysopKeysTest, CursorKeysFollowArrowWords) {
  // With ArrowWords 0 the arrows change time (Up and Down by 5) and level (Left and Right by 1),
  // and PgUp, PgDn, Ins and Del do nothing. With ArrowWords 1 the arrows end the input with their
  // names, and those four keys take over the time and level steps.
  const CursorKeyCase cases[] = {
      {kUp, 0, SysopKeyOutcome::kGoOn, "", -5, 10},
      {kDown, 0, SysopKeyOutcome::kGoOn, "", 5, 10},
      {kLeft, 0, SysopKeyOutcome::kGoOn, "", 0, 9},
      {kRight, 0, SysopKeyOutcome::kGoOn, "", 0, 11},
      {kPgUp, 0, SysopKeyOutcome::kGoOn, "", 0, 10},
      {kPgDn, 0, SysopKeyOutcome::kGoOn, "", 0, 10},
      {kIns, 0, SysopKeyOutcome::kGoOn, "", 0, 10},
      {kDel, 0, SysopKeyOutcome::kGoOn, "", 0, 10},
      {kUp, 1, SysopKeyOutcome::kInputEnds, "UP", 0, 10},
      {kDown, 1, SysopKeyOutcome::kInputEnds, "DOWN", 0, 10},
      {kLeft, 1, SysopKeyOutcome::kInputEnds, "LEFT", 0, 10},
      {kRight, 1, SysopKeyOutcome::kInputEnds, "RIGHT", 0, 10},
      {kPgUp, 1, SysopKeyOutcome::kGoOn, "", -5, 10},
      {kPgDn, 1, SysopKeyOutcome::kGoOn, "", 5, 10},
      {kIns, 1, SysopKeyOutcome::kGoOn, "", 0, 11},
      {kDel, 1, SysopKeyOutcome::kGoOn, "", 0, 9},
  };
  for (const CursorKeyCase& c : cases) {
    SCOPED_TRACE("key " + c.key.substr(1) + " with ArrowWords " + std::to_string(c.arrowWords));
    // Every case starts from level 10, no adjustment and empty input, so nothing carries over from
    // the case before.
    Door.ArrowWords = static_cast<std::int16_t>(c.arrowWords);
    Door.InputText.clear();
    Door.TimeAdjust = 0;
    Door.SecurityLevel = 10;
    EXPECT_EQ(Press(c.key), c.outcome);
    EXPECT_EQ(Door.InputText, c.inputText);
    EXPECT_EQ(Door.TimeAdjust, c.timeAdjust);
    EXPECT_EQ(Door.SecurityLevel, c.level);
  }
}

TEST_F(SysopKeysTest, TimeKeysStopAtTheEndsOfTheField) {
  // -32766 - 5 would fall below the 16-bit range, so the adjustment stops at -32768.
  Door.TimeAdjust = -32766;
  Press(kUp);
  EXPECT_EQ(Door.TimeAdjust, -32768);
}

TEST_F(SysopKeysTest, FlagKeysShowTheLegendWithTheNewState) {
  struct FlagCase {
    std::string key;
    std::int16_t DoorRecord::*flag;
    int column;
  };
  // Columns 12, 24 and 47 are where each flag's Y or N sits on row 25 of the legend.
  const FlagCase cases[] = {{kF3, &DoorRecord::PrinterOn, 12},
                            {kF4, &DoorRecord::PageBell, 24},
                            {kF7, &DoorRecord::CallerAlarm, 47}};
  for (const FlagCase& c : cases) {
    SCOPED_TRACE("key " + c.key.substr(1));
    Door.*c.flag = 0;
    // This holds because the Home press at the end of the previous case took the legend down.
    ASSERT_EQ(Door.HelpLineShown, 0);
    Press(c.key);  // legend hidden: shown with the flag on
    EXPECT_EQ(Door.*c.flag, -1);
    EXPECT_EQ(Door.HelpLineShown, 1);
    EXPECT_EQ(Local().Text(25, c.column, 1), "Y");
    EXPECT_NE(Local().Row(25).find("F10=Chat"), std::string::npos);
    Press(c.key);  // legend shown: drawn again with the flag off
    EXPECT_EQ(Door.*c.flag, 0);
    EXPECT_EQ(Door.HelpLineShown, 1);
    EXPECT_EQ(Local().Text(25, c.column, 1), "N");
    Press(kHome);  // the status comes back
    EXPECT_EQ(Door.HelpLineShown, 0);
    EXPECT_EQ(Local().Text(25, 60, 9), "HOME=Help");
  }
}

TEST_F(SysopKeysTest, AFlagOtherThanYesBecomesYes) {
  // A flag of 1 is not the -1 that means yes, so F3 sets it to yes instead of switching it off.
  Door.PrinterOn = 1;
  Press(kF3);
  EXPECT_EQ(Door.PrinterOn, -1);
}

TEST_F(SysopKeysTest, AltKeysSetTheSysopNextFlagOnPcboardFiles) {
  struct NextCase {
    int kind;
    std::string before;
    std::string key;
    std::string after;
  };
  // For kinds 1 and 2 the key sets its letter, or clears the flag to a blank when that letter is
  // already set. Kinds 3 and 6 keep the flag, yet every case redraws the status.
  const NextCase cases[] = {
      {1, " ", kAltX, "X"}, {1, "X", kAltX, " "}, {1, "N", kAltX, "X"}, {2, " ", kAltN, "N"},
      {2, "N", kAltN, " "}, {2, "X", kAltN, "N"}, {3, " ", kAltX, " "}, {6, "N", kAltN, "N"},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " flag '" + c.before + "' key " +
                 c.key.substr(1));
    Door.DropFileType = static_cast<std::int16_t>(c.kind);
    Door.SysopNextFlag = c.before;
    const std::size_t before = console.size();
    Press(c.key);
    EXPECT_EQ(Door.SysopNextFlag, c.after);
    EXPECT_NE(console.find("HOME=Help", before), std::string::npos) << "status redrawn";
  }
}

TEST_F(SysopKeysTest, AltXTwiceReturnsTheFlagToABlank) {
  Door.DropFileType = 1;
  Door.SysopNextFlag = " ";
  Press(kAltX);
  // The flag shows blinking at row 24, column 74, and the second press blanks that cell.
  EXPECT_EQ(Local().Text(24, 74, 1), "X");
  EXPECT_TRUE(Local().Cell(24, 74).blink);
  Press(kAltX);
  EXPECT_EQ(Door.SysopNextFlag, " ");
  EXPECT_EQ(Local().Text(24, 74, 1), " ");
}

TEST_F(SysopKeysTest, AltKeysWithTheDisplayOffDrawNothing) {
  Door.DropFileType = 1;
  Door.ScreenOn = 0;
  const std::size_t before = console.size();
  Press(kAltN);
  EXPECT_EQ(Door.SysopNextFlag, "N");
  EXPECT_EQ(console.size(), before);
}

TEST_F(SysopKeysTest, ChatKeyDuringChatAndEscOutsideChatDoNothing) {
  Door.ChatActive = 1;
  Door.InputText = "abc";
  std::size_t shown = console.size();
  std::size_t sent = line->sent.size();
  EXPECT_EQ(Press(kF10), SysopKeyOutcome::kGoOn);
  EXPECT_EQ(Door.InputText, "abc");
  EXPECT_EQ(console.size(), shown);
  EXPECT_EQ(line->sent.size(), sent);

  Door.ChatActive = 0;
  EXPECT_EQ(Press(kEsc), SysopKeyOutcome::kGoOn);
  EXPECT_EQ(Door.InputText, "abc");
  EXPECT_EQ(console.size(), shown);
  EXPECT_EQ(line->sent.size(), sent);
}

TEST_F(SysopKeysTest, EscInChatReturnsAtOnceWithByte27) {
  Door.ChatActive = 1;
  Door.InputText = "abc";
  // Esc during chat replaces the input text with the single byte 27 and returns kReturnNow.
  EXPECT_EQ(Press(kEsc), SysopKeyOutcome::kReturnNow);
  EXPECT_EQ(Door.InputText, "\x1b");
}

TEST_F(SysopKeysTest, OtherKeysDoNothing) {
  // Function-key sequences with no action and plain characters are neither acted on nor drawn.
  const std::string others[] = {"\x1bOP", "\x1b[17~", "\x1b[F", "a", "\t"};
  for (const std::string& key : others) {
    SCOPED_TRACE(key);
    std::size_t shown = console.size();
    EXPECT_EQ(Press(key), SysopKeyOutcome::kGoOn);
    EXPECT_EQ(console.size(), shown);
  }
}

TEST_F(SysopKeysTest, DisplayKeyTwiceLeavesAnEmptyTextAreaAndAFreshBar) {
  Display("Some text of the game", 14, 0, 0, 0, 5, 10);
  ASSERT_TRUE(Local().Contains("Some text of the game"));

  // With the display on, F9 sets ScreenOn to 0 and blanks all 25 rows; later Display output goes
  // only to the caller.
  Press(kF9);
  EXPECT_EQ(Door.ScreenOn, 0);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(Local().Row(row), "") << "row " << row;
  Display("While it is off", 14, 0, 0, 0, 6, 1);
  EXPECT_FALSE(Local().Contains("While it is off"));
  EXPECT_NE(line->sent.find("While it is off"), std::string::npos);

  // The second F9 gives back an empty text area and a fully redrawn bar, with background 7 out to
  // column 80.
  Press(kF9);
  EXPECT_EQ(Door.ScreenOn, -1);
  Screen& screen = Local();
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(screen.Row(row), "") << "row " << row;
  EXPECT_NE(screen.Row(24).find("(38400) JOHN DOE"), std::string::npos) << screen.Dump();
  EXPECT_EQ(screen.Text(25, 60, 9), "HOME=Help");
  EXPECT_EQ(screen.Cell(24, 30).bg, 7);
  EXPECT_EQ(screen.Cell(25, 80).bg, 7);
}

TEST_F(SysopKeysTest, DumpKeyEndsTheCallWithTheThankYouLines) {
  Door.DropFileType = 5;  // nothing to write back
  Door.BbsName = "THE LAGOON BBS";
  // F8 sends the closing lines to the caller and ends through the ProgramEnded exception.
  EXPECT_THROW(Press(kF8), ProgramEnded);
  Screen caller;
  caller.FeedCp437(line->sent);
  EXPECT_TRUE(caller.Contains("Thank you for using LAGOON QUIZ")) << caller.Dump();
  EXPECT_TRUE(caller.Contains("Please wait while THE LAGOON BBS reloads.")) << caller.Dump();
}

// Through the input routine: the caller's bytes never reach the table.
TEST_F(SysopKeysTest, CallerEscapeSequencesAreNeitherTypedTextNorSysopKeys) {
  // The caller's arrow and F10 sequences leave time and chat untouched, and the Enter ends the
  // input with nothing typed.
  TypeRemote("\x1b[A\x1b[21~\r");
  GetInput(0, 0, 10, 0);
  EXPECT_EQ(Door.InputText, "");
  EXPECT_EQ(Door.TimeAdjust, 0);
  EXPECT_EQ(Door.ChatActive, 0);
}

TEST_F(SysopKeysTest, SysopKeysWorkWhileTheInputWaits) {
  // The three Ups are served while GetInput waits, and the sysop's Enter then ends the input.
  TypeLocal(kUp + kUp + kUp + "\r");
  GetInput(0, 0, 10, 0);
  EXPECT_EQ(Door.TimeAdjust, -15);
  EXPECT_EQ(Local().Text(25, 71, 3), " 75");
}

TEST_F(SysopKeysTest, ArrowWordsEndTheInputWithANewLine) {
  Door.ArrowWords = 1;
  Door.CursorRow = 4;
  // The typed "ab" is dropped: Left ends the input with the word LEFT and moves the cursor down a
  // row.
  TypeLocal("ab" + kLeft);
  GetInput(0, 0, 10, 0);
  EXPECT_EQ(Door.InputText, "LEFT");
  EXPECT_EQ(Door.CursorRow, 5);
}

// A key of the caller's that ends the input in the same pass as a key of the sysop's leaves
// the sysop's key served or waiting, never dropped.
TEST_F(SysopKeysTest, TheSysopsKeyOutlivesTheCallersKeyThatEndsTheInput) {
  struct Case {
    std::string caller;
    std::string sysop;
    const char* input;       // what the input returns
    std::string nextKey;     // what the sysop's keyboard still holds for the next prompt
    std::size_t callerLeft;  // the caller's bytes still on the line for the next prompt
    int timeAdjust;
  } cases[] = {
      {"\r", kUp, "", "", 0, -5},                                // served before the Enter
      {"a", "x", "x", "", 1, 0},                                 // both wait for their turn
      {"ab", "\r" + kDown, "", ExtendedKey(scan::kDown), 2, 0},  // Down too
  };
  for (const Case& c : cases) {
    Door.TimeAdjust = 0;
    // The caller's line is emptied for each case but the sysop's keyboard is not, so the NextKey
    // check below both reads and removes any key left waiting.
    line->incoming.clear();
    TypeRemote(c.caller);
    TypeLocal(c.sysop);
    GetInput(1, 0, 10, 0);
    EXPECT_EQ(Door.InputText, c.input) << c.caller;
    EXPECT_EQ(Door.TimeAdjust, c.timeAdjust) << c.caller;
    EXPECT_EQ(Keyboard().NextKey(), c.nextKey) << c.caller;
    EXPECT_EQ(line->incoming.size(), c.callerLeft) << c.caller;
  }
}

TEST_F(SysopKeysTest, F8InTheSamePassAsTheCallersEnterEndsTheCall) {
  Door.DropFileType = 5;  // nothing to write back
  TypeRemote("\r");
  TypeLocal(kF8);
  // The caller's Enter and the sysop's F8 arrive in one pass, and F8 still ends the call.
  EXPECT_THROW(GetInput(1, 0, 10, 0), ProgramEnded);
  Screen caller;
  caller.FeedCp437(line->sent);
  EXPECT_TRUE(caller.Contains("Thank you for using LAGOON QUIZ")) << caller.Dump();
}

// However much the caller sends, a pass reads a bounded part of it before the sysop's key has
// its turn: F8 pressed once the door has begun on a flood of sequences acts at the next pass.
TEST_F(SysopKeysTest, F8ActsAheadOfAFloodOfTheCallersSequences) {
  // Types F8 on the sysop's keyboard the first time the door reads a caller byte, so F8 arrives
  // only after reading has begun.
  class FloodingLine : public MemoryLine {
   public:
    explicit FloodingLine(std::function<void()> firstRead) : firstRead_(std::move(firstRead)) {}
    int ReadByte() override {
      if (firstRead_) std::exchange(firstRead_, nullptr)();
      return MemoryLine::ReadByte();
    }

   private:
    std::function<void()> firstRead_;
  };
  auto flooding = std::make_unique<FloodingLine>([this] { TypeLocal(kF8); });
  // The raw pointer is kept before ownership moves, and the call is started again on the new line.
  line = flooding.get();
  UseCallerLine(std::move(flooding));
  StartRemoteCall();
  Door.DropFileType = 5;
  std::string flood;
  for (int i = 0; i < 20000; ++i)
    flood += "\x1b[A";
  TypeRemote(flood);
  EXPECT_THROW(GetInput(0, 0, 10, 0), ProgramEnded);
  // 20000 three-byte sequences are 60000 bytes. More than 60000 - 1024 = 58976 bytes still waiting
  // means fewer than 1024 were read before F8 ended the call.
  EXPECT_GT(line->incoming.size(), flood.size() - 1024) << "the flood was read before F8";
}

}  // namespace
}  // namespace gatepost::testing
