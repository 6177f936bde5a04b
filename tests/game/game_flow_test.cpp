/*
 * Tests the game's start, menu and closing screens by scripting the caller's keys with TypeRemote,
 * running a routine until it ends the program, and then checking the bytes sent to the caller.
 * Byte offsets of known texts give the order of screens. SentAt turns those offsets into seconds,
 * so the pauses between screens can be measured. CallerScreenAtKey and CallerScreenAfter rebuild
 * what the caller saw at a given moment. Each test sets the Door record fields it depends on
 * before it starts the game or the menu.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>

#include "game/closing_screen.h"
#include "game/game_flow.h"
#include "game/question_sets.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

using gatepost::Door;
using gatepost::PlainForm;

// Texts looked up in Sent(); the offset where each is first found marks when that screen was
// drawn.
constexpr const char* kMenuArt = "M A I N   M E N U";
constexpr const char* kMenuPrompt = "The Choice is Yours:";
constexpr const char* kTitleArt = "A trivia voyage across lagoons";
constexpr const char* kGoodbye = "Thank you for using";
// ShowFile starts every screen file by homing the cursor.
constexpr const char* kScreenFileStart = "\x1b[1;1f";

// Start column of a centred text on an 80-column line, measured on its plain form: 20 letters give
// a pad of 60 and column 30, and a pad of 1 or less (79 letters or more) gives column 1.
int CentredColumn(const std::string& text) {
  const int pad = 80 - static_cast<int>(PlainForm(text).size());
  return pad > 1 ? pad / 2 : 1;
}

// The single "q" is taken at the menu, so key 0's screen is the menu waiting for a choice; the
// 2-second gap is read from the write times of the title and the menu.
TEST_F(GameTest, StartShowsTheTitleForTwoSecondsThenTheMenu) {
  TypeRemote("q");
  EXPECT_TRUE(EndsTheProgram(StartGame));
  const std::size_t title = Sent().find(kTitleArt);
  const std::size_t menu = Sent().find(kMenuArt);
  ASSERT_NE(title, std::string::npos);
  ASSERT_NE(menu, std::string::npos);
  EXPECT_LT(title, menu);
  EXPECT_GE(SentAt(menu) - SentAt(title), 2);

  auto screen = CallerScreenAtKey(0);
  EXPECT_TRUE(screen->Contains(kMenuArt)) << screen->Dump();
  EXPECT_FALSE(screen->Contains(kTitleArt));
  EXPECT_EQ(screen->Text(20, 8, 20), kMenuPrompt);
  // The prompt fills columns 8 to 27, and the cursor waits at column 29.
  EXPECT_EQ(screen->CursorRow(), 20);
  EXPECT_EQ(screen->CursorCol(), 29);
  // Each word's first letter white, the rest light grey.
  EXPECT_EQ(screen->Cell(20, 8).fg, 15);
  EXPECT_EQ(screen->Cell(20, 9).fg, 7);
  // With ColorMode left as the fixture set it, the colour question never appears.
  EXPECT_EQ(Sent().find("Color Mode"), std::string::npos);
}

// No key is scripted, because the caller is turned away before any input is asked for.
TEST_F(GameTest, CallerWithoutAnsiSeesTheTitleThenIsTurnedAway) {
  Door.AnsiMode = 0;
  Door.ColorMode = 0;
  EXPECT_TRUE(EndsTheProgram(StartGame));
  const std::size_t title = Sent().find(kTitleArt);
  const std::size_t notice = Sent().find("This Door requires ANSI.SYS compatibility!");
  const std::size_t reality = Sent().find("Returning you to Reality!");
  const std::size_t goodbye = Sent().find(kGoodbye);
  ASSERT_NE(title, std::string::npos);
  ASSERT_NE(notice, std::string::npos);
  ASSERT_NE(reality, std::string::npos);
  ASSERT_NE(goodbye, std::string::npos) << "the exit says goodbye";
  EXPECT_LT(title, notice);
  EXPECT_LT(notice, reality);
  EXPECT_GE(SentAt(goodbye) - SentAt(reality), 3);
  EXPECT_EQ(Sent().find(kMenuArt), std::string::npos);
  EXPECT_EQ(KeysTaken(), 0u);

  // The local console gets the notices too, at its own positions.
  gatepost::testing::Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Text(1, 1, 42), "This Door requires ANSI.SYS compatibility!");
  EXPECT_EQ(local.Text(12, 24, 25), "Returning you to Reality!");
}

// The keys typed at the colour question; leaves is true when that answer sends the caller back to
// the board.
struct ColourAnswer {
  std::string keys;
  bool leaves;
};

class ColourQuestionTest : public GameTest, public ::testing::WithParamInterface<ColourAnswer> {};

// ColorMode 0 makes the door ask the question; the trailing "q" quits the menu in the cases that
// switch colour on.
TEST_P(ColourQuestionTest, OnlyNoLeavesAndAnythingElseSwitchesColourOn) {
  Door.ColorMode = 0;
  TypeRemote(GetParam().keys + "q");
  EXPECT_TRUE(EndsTheProgram(StartGame));

  // The screen just before the choice line is drawn holds the question on row 10, centred.
  auto question = CallerScreenAfter(Sent().find("Type Y to switch"));
  const std::string ask = "You will need to be in Color Mode to play this game.";
  EXPECT_EQ(question->Text(10, CentredColumn(ask), static_cast<int>(ask.size())), ask);
  EXPECT_NE(Sent().find("this game.\x1b[0m\a"), std::string::npos) << "the question beeps";
  const std::string choice = "Type Y to switch to Color or N to return to BBS [Y/n] > ";
  EXPECT_NE(Sent().find(choice), std::string::npos);

  if (GetParam().leaves) {
    EXPECT_NE(Sent().find(kGoodbye), std::string::npos);
    EXPECT_EQ(Sent().find(kMenuArt), std::string::npos);
    EXPECT_EQ(Door.ColorMode, 0);
    EXPECT_EQ(KeysTaken(), 1u);
  } else {
    // A silence is not a key taken, so a timed-out question leaves only the menu's "q" as a taken
    // key.
    const bool answered = GetParam().keys[0] != kSilence;
    ASSERT_EQ(KeysTaken(), answered ? 2u : 1u);
    // The last key taken is the menu's "q", so that screen is the colour menu.
    auto menu = CallerScreenAtKey(KeysTaken() - 1);
    EXPECT_TRUE(menu->Contains(kMenuArt));
    EXPECT_EQ(menu->Cell(20, 8).fg, 15) << "the menu is in colour";
    EXPECT_EQ(menu->Cell(20, 9).fg, 7);
    EXPECT_EQ(Sent().find(kGoodbye), std::string::npos);
    // The door's own colour setting is restored on leaving, even though the menu ran in colour.
    EXPECT_EQ(Door.ColorMode, 0) << "the colour setting is put back at the exit";
  }
}

// Only n and N return the caller to the board; y, Y, another letter, Enter and a time-out all
// switch colour on.
INSTANTIATE_TEST_SUITE_P(Answers, ColourQuestionTest,
                         ::testing::Values(ColourAnswer{"n", true}, ColourAnswer{"N", true},
                                           ColourAnswer{"y", false}, ColourAnswer{"Y", false},
                                           ColourAnswer{"x", false}, ColourAnswer{"\r", false},
                                           ColourAnswer{std::string(1, kSilence), false}));

// Without setting ColorMode to 0, the question is skipped, and the saved setting and the Door's
// own stay at -1.
TEST_F(GameTest, ColourFromTheDropFileSkipsTheQuestionAndStaysAtTheExit) {
  TypeRemote("q");
  EXPECT_TRUE(EndsTheProgram(StartGame));
  EXPECT_EQ(SavedColorMode, -1);
  EXPECT_EQ(Door.ColorMode, -1);
}

// A menu digit, how many questions its set asks, and a text that must appear in that set's screen
// file.
struct SetChoice {
  char key;
  std::size_t questions;
  const char* screenText;
};

class MenuSetTest : public GameTest, public ::testing::WithParamInterface<SetChoice> {};

// The digit, one "a" per question and the closing "q" give questions + 2 keys; "Take a " matches
// both spellings of the prompt, once per question.
TEST_P(MenuSetTest, ADigitPlaysItsSetAndTheMenuComesBack) {
  const SetChoice& choice = GetParam();
  TypeRemote(std::string(1, choice.key) + std::string(choice.questions, 'a') + "q");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  ASSERT_EQ(KeysTaken(), choice.questions + 2);
  EXPECT_EQ(Count("Take a "), choice.questions);
  EXPECT_NE(Sent().find(choice.screenText), std::string::npos);

  // The digit '1' maps to set index 0.
  const QuestionSet& set = QuestionSets()[static_cast<std::size_t>(choice.key - '1')];
  // Key 1 is the answer to the first question, and key choice.questions is the answer to the last
  // one.
  auto first = CallerScreenAtKey(1);
  EXPECT_TRUE(first->Contains(PlainForm(set.Questions.front().Text))) << first->Dump();
  auto last = CallerScreenAtKey(choice.questions);
  EXPECT_TRUE(last->Contains(PlainForm(set.Questions.back().Text))) << last->Dump();
  // The key after the last answer is the "q" typed at the menu, which is drawn again.
  auto menu = CallerScreenAtKey(choice.questions + 1);
  EXPECT_TRUE(menu->Contains(kMenuArt)) << menu->Dump();
  EXPECT_EQ(menu->Text(20, 8, 20), kMenuPrompt);
}

// The question counts agree with the shipped QUESTIONS.TXT.
INSTANTIATE_TEST_SUITE_P(Sets, MenuSetTest,
                         ::testing::Values(SetChoice{'1', 8, "Oceans, reefs and explorers"},
                                           SetChoice{'2', 9, "Whales, islands and ships"},
                                           SetChoice{'3', 7, "Birds, rafts and atolls"}));

class MenuHelpTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

// The help key, Enter and "q" are the three keys; key 1 is Enter, taken at the second help screen.
TEST_P(MenuHelpTest, HelpShowsBothScreensAndWaitsForAKey) {
  TypeRemote(std::string(GetParam()) + "\rq");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  ASSERT_EQ(KeysTaken(), 3u);
  EXPECT_NE(Sent().find("One moment"), std::string::npos) << "the first help screen";
  auto help = CallerScreenAtKey(1);
  EXPECT_TRUE(help->Contains("How to play LAGOON QUIZ")) << help->Dump();
  EXPECT_TRUE(help->Contains("165 seconds"));
  EXPECT_TRUE(help->Contains("Other keys do nothing"));
  EXPECT_TRUE(help->Contains("Press Q at a question to leave the set"));
  EXPECT_TRUE(help->Row(23).find("Press <ENTER> to Continue") != std::string::npos);
  EXPECT_FALSE(help->Contains(kMenuArt));

  auto menu = CallerScreenAtKey(2);
  EXPECT_TRUE(menu->Contains(kMenuArt)) << menu->Dump();
  EXPECT_FALSE(menu->Contains("How to play LAGOON QUIZ")) << "the menu covers the help";
  // The menu leaves row 23 empty, where the help's continue line stood.
  EXPECT_EQ(menu->Row(23), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuHelpTest, ::testing::Values("h", "H"));

class MenuQuitTest : public GameTest, public ::testing::WithParamInterface<const char*> {};

// SavedColorMode 0 is what the exit puts back into Door.ColorMode; SysopName fills the closing
// screen's last line.
TEST_P(MenuQuitTest, QuitShowsTheClosingScreenAndLeavesWithoutGoodbyeLines) {
  SavedColorMode = 0;
  Door.SysopName = "Jane Sysop";
  TypeRemote(GetParam());
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  const std::size_t farewell = Sent().find("Thanks for sailing with LAGOON QUIZ!");
  const std::size_t brought = Sent().find("Brought to you by:");
  ASSERT_NE(farewell, std::string::npos);
  ASSERT_NE(brought, std::string::npos);
  EXPECT_GE(SentAt(brought) - SentAt(farewell), 1);
  // The clear found after "Brought to you by:" ends the closing screen; the screen just before it
  // is checked line by line.
  const std::size_t cleared = Sent().find("\x1b[2J", brought);
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_GE(SentAt(cleared) - SentAt(brought), 3);
  EXPECT_EQ(Sent().find(kGoodbye), std::string::npos);
  EXPECT_EQ(Door.ColorMode, 0) << "the saved colour setting is put back";

  auto closing = CallerScreenAfter(cleared);
  struct Line {
    int row;
    std::string text;
    int colour;
  };
  // Rows 8 to 11 are centred, with colours 8, 7, 1 and 9.
  for (const Line& expected : {Line{8, "Brought to you by:", 8}, Line{9, "Test Board", 7},
                               Line{10, "and your sysop", 1}, Line{11, "Jane Sysop", 9}}) {
    const int col = CentredColumn(expected.text);
    EXPECT_EQ(closing->Text(expected.row, col, static_cast<int>(expected.text.size())),
              expected.text);
    EXPECT_EQ(closing->Cell(expected.row, col).fg, expected.colour) << expected.text;
  }
  // After everything has been sent, rows 1 to 23 are blank.
  auto end = CallerScreenAfter(Sent().size());
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(end->Row(row), "") << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuQuitTest, ::testing::Values("q", "Q"));

// The board and sysop names as configured, and how each is expected to show.
struct ClosingNames {
  std::string board;
  std::string sysop;
  std::string boardShown;  // row 9
  std::string sysopShown;  // row 11; the empty text: rows 10 and 11 stay empty
};

class ClosingLinesTest : public GameTest, public ::testing::WithParamInterface<ClosingNames> {};

// The names come from the configuration file as the sysop wrote them: markers show as they are.
TEST_P(ClosingLinesTest, NameTheBoardAndItsSysopAsWritten) {
  Door.BbsName = GetParam().board;
  Door.SysopName = GetParam().sysop;
  ShowClosingLines();
  auto screen = CallerScreenAfter(Sent().size());
  // Centred as shown, markers and all.
  const auto column = [](const std::string& shown) {
    const int pad = 80 - static_cast<int>(shown.size());
    return pad > 1 ? pad / 2 : 1;
  };
  const std::string& board = GetParam().boardShown;
  EXPECT_EQ(screen->Text(9, column(board), static_cast<int>(board.size())), board)
      << screen->Dump();
  // The fifth cell is the '~' in the first case; its colour 7 shows that a marker does not start a
  // highlight.
  EXPECT_EQ(screen->Cell(9, column(board) + 4).fg, 7);
  const std::string& sysop = GetParam().sysopShown;
  // A sysop name that is a single space leaves both the "and your sysop" row and the name row
  // blank.
  if (sysop.empty()) {
    EXPECT_EQ(screen->Row(10), "");
    EXPECT_EQ(screen->Row(11), "");
  } else {
    EXPECT_EQ(screen->Text(11, column(sysop), static_cast<int>(sysop.size())), sysop);
    // The fourth cell is the '@' of "Al @Home", which must keep the name's colour 9.
    EXPECT_EQ(screen->Cell(11, column(sysop) + 3).fg, 9);
  }
}

// A 90-letter board name is cut to 80 letters, and a blank sysop name shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, ClosingLinesTest,
    ::testing::Values(ClosingNames{"The ~Reef~ {BBS}", "Al @Home", "The ~Reef~ {BBS}", "Al @Home"},
                      ClosingNames{std::string(90, 'B'), "Jo Ann", std::string(80, 'B'), "Jo Ann"},
                      ClosingNames{"Local", " ", "Local", ""}));

class InvalidChoiceTest : public GameTest, public ::testing::WithParamInterface<std::string> {};

// After a refusal the menu is drawn again, hence two copies of the menu art; the wipe and the next
// screen are found after the message.
TEST_P(InvalidChoiceTest, IsRefusedWithABeepAndWipedAfterTwoSeconds) {
  TypeRemote(GetParam() + "q");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  EXPECT_EQ(Count(kMenuArt), 2u);
  const std::string message = "\x1b[20;31f";
  const std::size_t shown = Sent().find(message);
  ASSERT_NE(shown, std::string::npos);
  const std::size_t text = Sent().find("is an Invalid selection!", shown);
  const std::size_t bell = Sent().find('\a', text);
  const std::size_t wipe = Sent().find("\x1b[20;29f", text);
  const std::size_t nextMenu = Sent().find(kScreenFileStart, text);
  ASSERT_NE(text, std::string::npos);
  ASSERT_NE(wipe, std::string::npos);
  ASSERT_NE(nextMenu, std::string::npos);
  EXPECT_LT(bell, wipe);
  // The message stays on screen for exactly two seconds by the write clock.
  EXPECT_EQ(SentAt(wipe) - SentAt(text), 2);

  auto refused = CallerScreenAfter(wipe);
  EXPECT_EQ(refused->Text(20, 31, 24), "is an Invalid selection!");
  EXPECT_EQ(refused->Cell(20, 31).fg, 12);
  auto wiped = CallerScreenAfter(nextMenu);
  // The wipe clears from column 29 onward, so row 20 then holds only the prompt at column 8.
  EXPECT_EQ(wiped->Row(20), std::string(7, ' ') + kMenuPrompt);
}

// A letter, a digit with no set, zero, Enter and a time-out are all refused.
INSTANTIATE_TEST_SUITE_P(Choices, InvalidChoiceTest,
                         ::testing::Values("x", "7", "0", "\r", std::string(1, kSilence)));

TEST_F(GameTest, AMissingMenuFileCostsTwoSecondsAndTheMenuStillAsks) {
  // MENU.DAT was copied into the current folder by SetUp; removing it makes the menu's screen file
  // missing.
  ASSERT_EQ(std::remove("MENU.DAT"), 0);
  TypeRemote("q");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  const std::size_t missing = Sent().find("File not found!");
  const std::size_t prompt = Sent().find("\x1b[20;8f");
  ASSERT_NE(missing, std::string::npos);
  ASSERT_NE(prompt, std::string::npos);
  // The prompt's position code follows the not-found notice by exactly two seconds.
  EXPECT_EQ(SentAt(prompt) - SentAt(missing), 2);
  EXPECT_EQ(CallerScreenAtKey(0)->Text(20, 8, 20), kMenuPrompt);
}

}  // namespace
}  // namespace lagoon::testing
