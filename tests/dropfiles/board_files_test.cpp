// Drop files laid out as today's boards write them (tests/dropfiles/boards/<board>/): each is
// read and given back, byte for byte but for the lines the door changed.
#include <set>
#include <string>
#include <vector>

#include <gatepost/status_line.h>
#include <gatepost/text.h>

#include "door/lowlevel/clock.h"
#include "dropfiles/board_text.h"
#include "tests/dropfiles/text_drop_file_fixture.h"

namespace gatepost::testing {
namespace {

// One drop-file sample as a board writes it: the board's folder and file name under
// BOARD_FILES_DIR, the reader and writer for that kind, and the 1-based numbers of the lines the
// tests expect to change.
struct BoardFile {
  const char* board;
  const char* name;
  void (*read)();
  void (*write)();
  std::set<int> timeLines;  // the time left, its seconds twin, the time used
  // This line's trimmed text is the caller's minutes left.
  int minutesLine;
  // This line holds the security level.
  int levelLine;
  int printerLine;  // 0: the kind has none
};

// Line numbers depend only on the file kind, not the board. Every DOOR.SYS row, for example, has
// time lines {18, 19}, minutes on 19, level on 15 and printer on 7.
const BoardFile kBoardFiles[] = {
    {"synchronet", "DOOR.SYS", ReadDoorSys, WriteDoorSys, {18, 19}, 19, 15, 7},
    {"synchronet", "DORINFO1.DEF", ReadDorInfo, WriteDorInfo, {12}, 12, 11, 0},
    {"synchronet", "CALLINFO.BBS", ReadCallInfo, WriteCallInfo, {5, 9}, 5, 4, 0},
    {"synchronet", "SFDOORS.DAT", ReadSfDoors, WriteSfDoors, {7}, 7, 11, 0},
    {"synchronet", "TRIBBS.SYS", ReadTriBbs, WriteTriBbs, {7}, 7, 4, 0},
    {"wwiv", "door.sys", ReadDoorSys, WriteDoorSys, {18, 19}, 19, 15, 7},
    {"wwiv", "dorinfo1.def", ReadDorInfo, WriteDorInfo, {12}, 12, 11, 0},
    {"wwiv", "callinfo.bbs", ReadCallInfo, WriteCallInfo, {5, 9}, 5, 4, 0},
    {"enigma", "DOOR.SYS", ReadDoorSys, WriteDoorSys, {18, 19}, 19, 15, 7},
    {"enigma", "DORINFO1.DEF", ReadDorInfo, WriteDorInfo, {12}, 12, 11, 0},
    {"magicka", "DOOR.SYS", ReadDoorSys, WriteDoorSys, {18, 19}, 19, 15, 7},
    {"magicka", "DORINFO1.DEF", ReadDorInfo, WriteDorInfo, {12}, 12, 11, 0},
    {"envy", "DORINFO1.DEF", ReadDorInfo, WriteDorInfo, {12}, 12, 11, 0},
    {"daydream", "DOOR.SYS", ReadDoorSys, WriteDoorSys, {18, 19}, 19, 15, 7},
    {"daydream", "DORINFO1.DEF", ReadDorInfo, WriteDorInfo, {12}, 12, 11, 0},
    {"x84", "CALLINFO.BBS", ReadCallInfo, WriteCallInfo, {5, 9}, 5, 4, 0},
    {"maximus", "DOOR.SYS", ReadDoorSys, WriteDoorSys, {18, 19}, 19, 15, 7},
};

// The board and file name, used with SCOPED_TRACE so that a failure inside the loop names the
// sample.
std::string Trace(const BoardFile& file) {
  return std::string(file.board) + "/" + file.name;
}

class BoardFilesTest : public TextDropFileTest {
 protected:
  // The board's file in the test's folder, read as at start-up; its bytes.
  std::string ReadBoardsFile(const BoardFile& file) {
    const std::string bytes =
        ReadWholeFile(std::string(BOARD_FILES_DIR) + "/" + file.board + "/" + file.name);
    // The record is cleared so that fields read from the previous row cannot leak into this one.
    ResetDoorRecord();
    GiveDropFile(file.name, bytes);
    const LocalTime now = clock.Now();
    // The start is set to the clock's present minute of the day, so that 14:05 gives 845 and no
    // time has been used when the file is read.
    Door.DoorStartMinutes = static_cast<std::int16_t>(now.Hour * 60 + now.Minute);
    Door.TimeAdjust = 0;
    file.read();
    return bytes;
  }

  // The numbers of the lines that differ; every line keeps its ending and the file its length.
  static std::set<int> ChangedLines(const std::string& before, const std::string& after) {
    // The comparison expects both texts to keep the same line count, the same bytes after the last
    // line, and the same ending on every line. Only the text part decides whether a line has
    // changed, and lines are numbered from 1.
    const BoardText was = SplitBoardText(before);
    const BoardText now = SplitBoardText(after);
    EXPECT_EQ(now.lines.size(), was.lines.size());
    EXPECT_EQ(now.rest, was.rest);
    std::set<int> changed;
    // Both bounds are checked, so a differing line count is reported above without indexing past
    // the shorter text.
    for (std::size_t i = 0; i < was.lines.size() && i < now.lines.size(); ++i) {
      EXPECT_EQ(now.lines[i].ending, was.lines[i].ending) << "line " << i + 1;
      if (now.lines[i].text != was.lines[i].text) changed.insert(static_cast<int>(i) + 1);
    }
    return changed;
  }

  std::string Line(const std::string& bytes, int number) {
    // The number is 1-based. at() throws for a line past the end instead of reading out of range.
    return SplitBoardText(bytes).lines.at(static_cast<std::size_t>(number) - 1).text;
  }
};

// Rewriting with no time passed and nothing changed must give back every byte the board wrote.
TEST_F(BoardFilesTest, ACallThatChangedNothingGivesBackTheBoardsBytes) {
  for (const BoardFile& file : kBoardFiles) {
    SCOPED_TRACE(Trace(file));
    const std::string board = ReadBoardsFile(file);
    UpdateTimeFields();
    file.write();
    EXPECT_EQ(ReadFile(file.name), board);
  }
}

TEST_F(BoardFilesTest, AfterMinutesInTheDoorOnlyTheTimeLinesDiffer) {
  for (const BoardFile& file : kBoardFiles) {
    SCOPED_TRACE(Trace(file));
    const std::string board = ReadBoardsFile(file);
    const int minutesLeft = Door.MinutesLeft;
    // 7 * 60 * 1000 ms is seven minutes. For a sample showing 60 minutes left, the minutes line
    // must then read 53.
    clock.Advance(7 * 60 * 1000L);
    UpdateTimeFields();
    file.write();
    const std::string given = ReadFile(file.name);
    const std::set<int> changed = ChangedLines(board, given);
    EXPECT_TRUE(changed.count(file.minutesLine) == 1);
    // Any line that changed must be one of the kind's time lines. A change to any other line fails
    // the test.
    for (int number : changed)
      EXPECT_TRUE(file.timeLines.count(number) == 1) << "line " << number;
    EXPECT_EQ(Trim(Line(given, file.minutesLine)), std::to_string(minutesLeft - 7));
  }
}

TEST_F(BoardFilesTest, TheSysopsChangesRewriteExactlyTheirLinesInTheBoardsForm) {
  for (const BoardFile& file : kBoardFiles) {
    SCOPED_TRACE(Trace(file));
    const std::string board = ReadBoardsFile(file);
    const std::string level = Line(board, file.levelLine);
    const std::string minutes = Line(board, file.minutesLine);
    // TimeAdjust -10 gives ten more minutes, so the minutes line is expected to read MinutesLeft +
    // 10.
    Door.TimeAdjust = -10;  // ten minutes given
    ++Door.SecurityLevel;
    // The flag flips between -1 and 0 whichever value the board wrote.
    Door.PrinterOn = Door.PrinterOn == -1 ? 0 : -1;
    UpdateTimeFields();
    file.write();
    const std::string given = ReadFile(file.name);
    std::set<int> expected = {file.levelLine, file.minutesLine};
    if (file.printerLine != 0) expected.insert({file.printerLine, 18});
    EXPECT_EQ(ChangedLines(board, given), expected);
    // The blanks the board put around a number stay; none is added.
    const std::size_t blanks = level.find_first_not_of(' ');
    // The board's leading blanks are copied from the old line, and the new number follows them.
    EXPECT_EQ(Line(given, file.levelLine),
              level.substr(0, blanks) + std::to_string(Door.SecurityLevel));
    EXPECT_EQ(Line(given, file.minutesLine), minutes.substr(0, minutes.find_first_not_of(' ')) +
                                                 std::to_string(Door.MinutesLeft + 10));
    if (file.printerLine != 0) {
      // Seconds are minutes times 60, so 70 minutes gives "4200".
      EXPECT_EQ(Line(given, 18), std::to_string((Door.MinutesLeft + 10) * 60));
      EXPECT_EQ(Line(given, file.printerLine), "Y");
    }
  }
}

// Flipping a flag twice restores its value. The writer must then give back the board's own text
// for that line, not a rewritten form of the same value.
TEST_F(BoardFilesTest, AFlagToggledTwiceGoesBackAsTheBoardWroteIt) {
  const BoardFile& file = kBoardFiles[0];
  const std::string board = ReadBoardsFile(file);
  Door.PageBell = Door.PageBell == -1 ? 0 : -1;
  Door.PageBell = Door.PageBell == -1 ? 0 : -1;
  UpdateTimeFields();
  file.write();
  EXPECT_EQ(ReadFile(file.name), board);
}

// The new value takes the old line's blanks, zero padding and decimals. "0060" becomes "0059" and
// "2700.00" becomes "2640.00", while the value's own leading blank is dropped ("60" with " 59"
// gives "59"). A minus sign goes before the padding, so "060" with -5 gives "-005".
TEST(BoardText, AChangedLineTakesTheFormOfTheOneItReplaces) {
  struct Case {
    const char* old;
    const char* value;
    const char* written;
  } cases[] = {
      {"60", "59", "59"},       {" 60", " 59", " 59"},  {"60", " 59", "59"},
      {"  60  ", "7", "  7  "}, {"0060", "59", "0059"}, {"2700.00", "2640", "2640.00"},
      {"N", "Y", "Y"},          {"", "45", "45"},       {"15300", "15293", "15293"},
      {"060", "-5", "-005"},    {"Y ", "N", "N "},
  };
  for (const Case& c : cases) {
    BoardText text = SplitBoardText(std::string("first\r\n") + c.old + "\nlast");
    ChangeLine(text, 2, c.value);
    EXPECT_EQ(JoinBoardText(text), std::string("first\r\n") + c.written + "\nlast") << c.old;
  }
}

TEST(BoardText, BytesSplitAndJoinAsTheyCame) {
  // The cases include a lone CR and bytes after the 0x1A mark, and each must come back unchanged.
  for (const char* bytes :
       {"", "a", "a\n", "a\r\nb\nc", "a\r\r\nb\x1a\r\nafter the mark", "\n\n\r\n", "x\ry\n"}) {
    EXPECT_EQ(JoinBoardText(SplitBoardText(bytes)), bytes);
  }
}

TEST(BoardText, ALinePastTheEndIsAddedAsTheFileEndsItsLines) {
  BoardText text = SplitBoardText("one\ntwo");
  ChangeLine(text, 4, "4");
  EXPECT_EQ(JoinBoardText(text), "one\ntwo\n\n4");
  text = SplitBoardText("one\r\n");
  ChangeLine(text, 3, "3");
  EXPECT_EQ(JoinBoardText(text), "one\r\n\r\n3\r\n");
}

}  // namespace
}  // namespace gatepost::testing
