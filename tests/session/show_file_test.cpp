/*
 * These tests check ShowFile and the two Enter prompts during an hour-long remote call. They cover
 * paging every 21 lines, animation files sent whole, names looked up whatever their case and
 * trimmed in place, the not-found and empty-file paths, local calls, and where each prompt leaves
 * the cursor. Each test reads the bytes the caller was sent (line->sent), the keys still unread
 * (line->incoming), the local console and the door record.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include <gatepost/check_time.h>
#include <gatepost/data_files.h>
#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>
#include <gatepost/show_file.h>

#include "tests/support/door_test.h"
#include "tests/support/occurrences.h"

namespace gatepost::testing {
namespace {

std::string NumberedLines(int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes += "line " + std::to_string(i) + "\r\n";
  return bytes;
}

class ShowFileTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartHourLongRemoteCall();
  }
};

TEST_F(ShowFileTest, APageFilePausesAfterEveryTwentyOneLines) {
  struct Case {
    int lines;
    int pauses;
  } cases[] = {{20, 0}, {21, 1}, {43, 2}};
  for (const Case& c : cases) {
    line->sent.clear();
    line->incoming.clear();
    WriteFile("PAGE.DAT", NumberedLines(c.lines));
    // Three keys are queued and each pause uses one, so the keys left show how many pauses
    // happened.
    TypeRemote("xxx");
    ShowFile("PAGE.DAT", 0, 0);
    EXPECT_EQ(Occurrences(line->sent, "to Continue or"), c.pauses) << c.lines;
    // For example, 43 lines give 2 pauses, which leaves 3 - 2 = 1 unread key.
    EXPECT_EQ(line->incoming.size(), static_cast<std::size_t>(3 - c.pauses)) << c.lines;
    // Each line reaches the caller with a zero byte after its text, so this finds the last line
    // whole.
    EXPECT_NE(line->sent.find("line " + std::to_string(c.lines) + '\0'), std::string::npos);
  }
}

TEST_F(ShowFileTest, AnyOtherKeyGoesOnWithTheNextLineOnRowOne) {
  WriteFile("PAGE.DAT", NumberedLines(23));
  TypeRemote("x");
  ShowFile("PAGE.DAT", 0, 0);
  std::size_t prompt = line->sent.find("to Continue or");
  std::size_t clear = line->sent.find("\x1b[2J", prompt);
  ASSERT_NE(clear, std::string::npos);
  EXPECT_LT(clear, line->sent.find("line 22"));
  EXPECT_EQ(Door.CursorRow, 3);
}

TEST_F(ShowFileTest, AnswerEStopsTheFile) {
  WriteFile("PAGE.DAT", NumberedLines(43));
  TypeRemote("e");
  ShowFile("PAGE.DAT", 0, 0);
  EXPECT_NE(line->sent.find("line 21"), std::string::npos);
  EXPECT_EQ(line->sent.find("line 22"), std::string::npos);
  EXPECT_EQ(Occurrences(line->sent, "to Continue or"), 1);
}

// A line ending in a bare LF is sent the same as one ending in CRLF, and escape codes pass through
// untouched. After two lines the cursor is at row 3, column 1.
TEST_F(ShowFileTest, EachPageLineReachesTheCallerWithAZeroByteAndCrLf) {
  WriteFile("PAGE.DAT", "abc\r\n\x1b[1;33mdef\n");
  ShowFile("PAGE.DAT", 0, 0);
  // The explicit length of 18 is needed because the zero bytes would otherwise end the string
  // literal early.
  EXPECT_NE(line->sent.find(std::string("abc\0\r\n\x1b[1;33mdef\0\r\n", 18)), std::string::npos);
  EXPECT_NE(console.find("abc\r\n"), std::string::npos);
  EXPECT_EQ(Door.CursorRow, 3);
  EXPECT_EQ(Door.CursorCol, 1);
}

// The "\x1b[s" on the third line marks this as an animation. All 60 lines go out joined, without
// their line breaks and with no pause, and the row is set to the file's line count.
TEST_F(ShowFileTest, AnAnimationFileGoesInOnePieceAndSetsTheRow) {
  std::string bytes = "one\r\ntwo\r\n\x1b[sthree\r\n";
  std::string joined = "onetwo\x1b[sthree";
  for (int i = 4; i <= 60; ++i) {
    bytes += "frame" + std::to_string(i) + "\r\n";
    joined += "frame" + std::to_string(i);
  }
  WriteFile("ANIM.DAT", bytes);
  ShowFile("ANIM.DAT", 0, 0);
  EXPECT_NE(line->sent.find(joined + '\0'), std::string::npos);
  EXPECT_EQ(line->sent.find("to Continue"), std::string::npos);
  EXPECT_EQ(Door.CursorRow, 60);
  EXPECT_NE(console.find(joined + "\r\n"), std::string::npos);
}

// 65535 dots plus "[" fill the first 65536-byte piece exactly.
TEST_F(ShowFileTest, TheSaveCursorTextIsFoundWhereverALongLineIsCut) {
  // A screen file is read in pieces of 64 KiB: here "[" ends the first piece and "s" starts the
  // next.
  std::string first = std::string(65535, '.') + "[s";
  WriteFile("LONG.DAT", first + "\r\nnext\r\n");
  ShowFile("LONG.DAT", 0, 0);
  EXPECT_NE(line->sent.find(first + "next" + '\0'), std::string::npos);
  // The joined line counts as one row, so the cursor ends on row 2.
  EXPECT_EQ(Door.CursorRow, 2);
}

TEST_F(ShowFileTest, FilesAreFoundWhateverTheCaseOfTheirName) {
  WriteFile("menu.dat", "menu line\r\n");
  ShowFile("MENU.DAT", 0, 0);
  EXPECT_NE(line->sent.find("menu line"), std::string::npos);
}

// The pause flag is 1 here, yet no "Press" prompt follows the error. Each case advances the test
// clock by exactly 2 seconds.
TEST_F(ShowFileTest, ABlankOrMissingNameGivesFileNotFound) {
  for (const char* given : {"", "   ", "NOPE.DAT"}) {
    line->sent.clear();
    std::string name = given;
    std::int32_t before = SecondsNow();
    ShowFile(name, 1, 0);
    EXPECT_NE(line->sent.find("File not found!"), std::string::npos) << given;
    EXPECT_EQ(line->sent.find("Press"), std::string::npos) << given;
    EXPECT_EQ(SecondsNow() - before, 2) << given;
  }
}

// The name is passed by reference, and ShowFile strips the spaces from the caller's own string.
TEST_F(ShowFileTest, TheNameIsTrimmedInTheCallersVariable) {
  WriteFile("ONE.DAT", "x\r\n");
  std::string name = "  ONE.DAT  ";
  ShowFile(name, 0, 0);
  EXPECT_EQ(name, "ONE.DAT");
}

// An empty file ends the run with ProgramEnded and logs error 62 to GATEPOST.ERR.
TEST_F(ShowFileTest, AnEmptyFileGoesToTheErrorTrap) {
  WriteFile("EMPTY.DAT", "");
  EXPECT_THROW(ShowFile("EMPTY.DAT", 0, 0), ProgramEnded);
  EXPECT_NE(ReadFile("GATEPOST.ERR").find("ERROR #  62 "), std::string::npos);
}

// On a local call the text reaches only the console.
TEST_F(ShowFileTest, ALocalCallSendsNothingToTheLine) {
  CloseComm();
  StartLocalCall();
  WriteFile("PAGE.DAT", NumberedLines(3));
  ShowFile("PAGE.DAT", 0, 0);
  EXPECT_EQ(line->sent, "");
  EXPECT_NE(console.find("line 3\r\n"), std::string::npos);
}

// The queued Enter answers the prompt, so no key is left over.
TEST_F(ShowFileTest, ThePauseFlagAsksForEnterAfterTheFile) {
  WriteFile("HELP.DAT", NumberedLines(3));
  TypeRemote("\r");
  ShowFile("HELP.DAT", 1, 0);
  EXPECT_NE(line->sent.find("Press <"), std::string::npos);
  EXPECT_TRUE(line->incoming.empty());
}

// With ANSI off, PressEnter sends CRLF before its words and PressEnterOrExit does not. Both store
// the key typed in InputText.
TEST_F(ShowFileTest, PlainPressEnterMovesDownBeforeItsPromptAndTheExitPromptDoesNot) {
  Door.AnsiMode = 0;
  struct Case {
    void (*prompt)();
    const char* words;
    bool movesDown;
  } cases[] = {{PressEnter, "Press <ENTER> to Continue", true},
               {PressEnterOrExit, "Press <ENTER> to Continue or <E> to Exit", false}};
  for (const Case& c : cases) {
    line->sent.clear();
    Door.CursorRow = 10;
    Door.CursorCol = 5;
    TypeRemote("k");
    c.prompt();
    EXPECT_EQ(Door.InputText, "k");
    std::size_t at = line->sent.find(c.words);
    ASSERT_NE(at, std::string::npos) << c.words;
    std::string before = line->sent.substr(0, at);
    EXPECT_EQ(before.find("\r\n") != std::string::npos, c.movesDown) << c.words;
  }
}

// With ANSI on, both prompts are drawn on row 23 and the cursor is put back where it was. From row
// 23 the column comes back as 1.
TEST_F(ShowFileTest, TheAnsiPromptPutsTheCursorBack) {
  // From row 23 the prompt first ends the line, so the text goes on at the start of the new one.
  struct Case {
    void (*prompt)();
    int row;
    int col;
    int backRow;
    int backCol;
  } cases[] = {{PressEnter, 10, 5, 10, 5},
               {PressEnterOrExit, 10, 5, 10, 5},
               {PressEnter, 23, 40, 23, 1},
               {PressEnterOrExit, 23, 40, 23, 1}};
  for (const Case& c : cases) {
    line->sent.clear();
    Door.CursorRow = static_cast<std::int16_t>(c.row);
    Door.CursorCol = static_cast<std::int16_t>(c.col);
    TypeRemote("\r");
    c.prompt();
    EXPECT_EQ(Door.InputText, "");
    EXPECT_EQ(Door.SkipNewLine, 0);
    EXPECT_EQ(Door.CursorRow, c.backRow) << c.row;
    EXPECT_EQ(Door.CursorCol, c.backCol) << c.row;
    EXPECT_NE(line->sent.find("\x1b[23;"), std::string::npos) << "on row 23";
  }
  EXPECT_NE(line->sent.find("\x1b[23;19f"), std::string::npos) << "centred on row 23";
}

// A board that starts the door elsewhere: the screen is found beside the configuration.
TEST_F(ShowFileTest, ShowsAScreenFromTheConfigurationFolder) {
  // The folder is made under the test's working folder, and the configuration folder is pointed at
  // it.
  ASSERT_EQ(::mkdir("board", 0755), 0);
  WriteFile("board/MENU.DAT", "art of the board\r\n");
  SetConfigurationFolder(Folder() + "/board");
  std::string name = " MENU.DAT ";
  ShowFile(name, 0, 0);
  EXPECT_EQ(name, "MENU.DAT");  // trimmed, not replaced by where it was found
  EXPECT_NE(line->sent.find(std::string("art of the board") + '\0'), std::string::npos)
      << line->sent;
  EXPECT_EQ(line->sent.find("File not found!"), std::string::npos);
}

}  // namespace
}  // namespace gatepost::testing
