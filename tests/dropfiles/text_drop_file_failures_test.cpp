// Failures every text kind shares: too short to be real, and a write-back that cannot be made.
#include <string>

#include "tests/dropfiles/text_drop_file_fixture.h"

namespace gatepost::testing {
namespace {

class TextDropFileFailureTest : public TextDropFileTest {};

// An 11-byte file is too short for each of these four kinds. The reader rings the bell, then shows
// the error with the file's path and ends the program. The cases differ in whether the report is
// drawn in light red and whether a three-second pause follows it.
TEST_F(TextDropFileFailureTest, ElevenByteFilesAreReportedOnTheLocalScreenAndEndTheProgram) {
  struct Case {
    const char* name;
    void (*reader)();
    bool red;
    bool pause;
  } cases[] = {
      {"DOOR.SYS", ReadDoorSys, false, true},
      {"CALLINFO.BBS", ReadCallInfo, true, true},
      {"DORINFO1.DEF", ReadDorInfo, true, false},
      {"TRIBBS.SYS", ReadTriBbs, true, true},
  };
  const std::string lightRed = "\x1b[0;1;31;40m";
  for (const Case& c : cases) {
    GiveDropFile(c.name, "JOHN\r\nDO\r\n1");  // 11 bytes
    // The console draws in grey before each report.
    Console().SetColor(7, 0);
    // Drawing in grey and then clearing the capture means any light-red sequence found afterwards
    // was sent by the report itself.
    Console().WriteText(" ");
    console.clear();
    LocalTime before = clock.Now();

    EXPECT_TRUE(Ends(c.reader)) << c.name;

    std::string message = "Error reading " + Folder() + "/" + c.name;
    std::size_t bell = console.find('\a');
    std::size_t shown = console.find(message);
    ASSERT_NE(bell, std::string::npos) << c.name;
    ASSERT_NE(shown, std::string::npos) << c.name;
    EXPECT_LT(bell, shown) << c.name;
    EXPECT_EQ(console.find(lightRed) < shown, c.red) << c.name;
    // The seconds waited are taken modulo 60, so a minute boundary still gives a positive count:
    // from second 58 to second 1 is (1 - 58 + 60) % 60 = 3.
    long waited = (clock.Now().Second - before.Second + 60) % 60;
    EXPECT_EQ(waited, c.pause ? 3 : 0) << c.name;
    // The size check ends the run outside the error trap: no error number is pending and nothing
    // is logged.
    EXPECT_EQ(PendingErrorNumber(), 0) << c.name;
    EXPECT_EQ(ReadFile(kErrorLogName), "") << c.name;
  }
}

// CHAIN.TXT and SFDOORS.DAT have no minimum size, so a three-byte file reads without ending the
// program.
TEST_F(TextDropFileFailureTest, KindsWithoutTheSizeCheckReadTinyFiles) {
  struct Case {
    const char* name;
    void (*reader)();
  } cases[] = {{"CHAIN.TXT", ReadChainTxt}, {"SFDOORS.DAT", ReadSfDoors}};
  for (const Case& c : cases) {
    GiveDropFile(c.name, "1\r\n");
    EXPECT_FALSE(Ends(c.reader)) << c.name;
  }
}

// Each writer must fail twice, once in a folder it cannot write to and once under a 20-byte
// file-size limit. Both failures must end in the error trap and leave the board's file exactly as
// it was.
TEST_F(TextDropFileFailureTest, FailedWriteBackLeavesTheBoardsFileByteForByte) {
  struct Case {
    const char* name;
    void (*reader)();
    void (*writer)();
  } cases[] = {
      {"DOOR.SYS", ReadDoorSys, WriteDoorSys},       {"CALLINFO.BBS", ReadCallInfo, WriteCallInfo},
      {"DORINFO1.DEF", ReadDorInfo, WriteDorInfo},   {"SFDOORS.DAT", ReadSfDoors, WriteSfDoors},
      {"USERINFO.DAT", ReadUserInfo, WriteUserInfo}, {"TRIBBS.SYS", ReadTriBbs, WriteTriBbs},
  };
  // Enough lines for every kind, with COM1 so that each reads as a remote call.
  std::string board;
  for (int number = 1; number <= 52; ++number)
    board += number == 1 ? "COM1:\r\n" : "1\r\n";
  for (const Case& c : cases) {
    GiveDropFile(c.name, board);
    EXPECT_TRUE(WriteFailsInReadOnlyFolder(c.reader, c.writer)) << c.name;
    EXPECT_EQ(ReadFile(c.name), board) << c.name;
    // The read-only run read the file in a child process, so this process reads again before the
    // full-disk write.
    c.reader();
    Door.MinutesRemaining = 7;
    EXPECT_TRUE(WriteFailsOnFullDisk(c.writer, 20)) << c.name;
    EXPECT_EQ(ReadFile(c.name), board) << c.name;
  }
}

}  // namespace
}  // namespace gatepost::testing
