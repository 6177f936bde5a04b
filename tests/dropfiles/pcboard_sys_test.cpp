/*
 * Tests ReadPcboardSys and WritePcboardSys against a board folder the fixture builds: the 128-byte
 * PCBOARD.SYS record with extra bytes after it, PCBOARD.DAT naming the users file and caller log,
 * and a two-record users file. Reads are checked field by field, at signed and unsigned limits,
 * and on damaged input, where the reader ends silently, shows a message, or leaves an error
 * pending. Write-back tests compare the rewritten file byte for byte to show which bytes change
 * and that a hang-up blanks the record and logs the call. Each test changes pcb or user, then
 * calls WriteBoard again before reading.
 */
#include <stdlib.h>

#include <set>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

#include "tests/support/binary_fixtures.h"
#include "tests/support/door_test.h"
#include "tests/support/pcboard_folder_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

// A board folder with PCBOARD.SYS, PCBOARD.DAT, a users file with the caller at record 2
// and the caller log named in PCBOARD.DAT.
class PcboardSysTest : public PcboardFolderTest {
 protected:
  void SetUp() override {
    PcboardFolderTest::SetUp();
    WriteBoard();
  }

  void WriteBoard() {
    WritePcboardFiles(extra);
    // The first record belongs to someone else, so a reader that took record 1 instead of the
    // caller's record 2 would report the wrong city.
    WriteFile("USERS", UsersFileRecordBytes(UsersFileFields{.cityState = "SOMEONE ELSE"}) +
                           UsersFileRecordBytes(user));
    Door.DropFilePath = Folder() + "/PCBOARD.SYS";
  }

  // The length is given because the text holds NUL bytes and would otherwise stop at the first
  // one; these bytes follow the record and must survive reading and writing.
  std::string extra = std::string("\x01\x02\0\0 tail of today's board", 16);
};

TEST_F(PcboardSysTest, ReadsEveryFieldOfPcboardSysAndTheUsersFile) {
  ReadPcboardSys();

  EXPECT_EQ(Door.DropFileType, 1);
  EXPECT_EQ(Door.ScreenOn, -1);
  EXPECT_EQ(Door.PrinterOn, 0);
  EXPECT_EQ(Door.PageBell, 0);
  EXPECT_EQ(Door.CallerAlarm, -1);
  EXPECT_EQ(Door.SysopNextFlag, "");
  EXPECT_EQ(Door.ErrorCorrecting, 1);
  EXPECT_EQ(Door.GraphicsText, "Y");
  EXPECT_EQ(Door.ColorMode, -1);
  EXPECT_EQ(Door.PcbSysByte12, "Q");
  EXPECT_EQ(Door.DteRate, "38400");
  EXPECT_EQ(Door.BaudRate, "14400");
  EXPECT_EQ(Door.UserRecord, 2);
  EXPECT_EQ(Door.FirstName, "JOHN");
  EXPECT_EQ(Door.Password, "SECRET");
  // 14:05 as minutes since midnight: 14*60 + 5 = 845.
  EXPECT_EQ(Door.TimeOfCallMinutes, 845);
  EXPECT_EQ(Door.MinutesUsed, 7);
  EXPECT_EQ(Door.TimeOfCall, "14:05");
  EXPECT_EQ(Door.PcbSysField61, 300);
  // The file holds 512 and the reader scales it by 1024, as the -2 to -2048 case below also shows.
  EXPECT_EQ(Door.PcbSysKbytes, 524288);
  EXPECT_EQ(Door.ConferenceFrom, "4");
  EXPECT_EQ(Door.PcbSysField80, "AB12");
  EXPECT_EQ(Door.UserName, "JOHN SMITH");
  EXPECT_EQ(Door.MinutesLeft, 60);
  EXPECT_EQ(Door.NodeNumber, 3);
  EXPECT_EQ(Door.ComPort, 2);
  EXPECT_EQ(Door.PcbSysExtra, extra);

  // The reader follows PCBOARD.DAT beside the drop file to the users file and caller log paths,
  // then reads record 2 of the users file for the fields below.
  EXPECT_EQ(Door.PcbDatPath, Folder() + "/PCBOARD.DAT");
  EXPECT_EQ(Door.UsersFilePath, Folder() + "/USERS");
  EXPECT_EQ(Door.CallerLogPath, Folder() + "/CALLER");

  EXPECT_EQ(Door.CityState, "SPRINGFIELD, IL");
  EXPECT_EQ(Door.WorkPhone, "555-0100");
  EXPECT_EQ(Door.HomePhone, "555-0199");
  EXPECT_EQ(Door.LastDateCalled, "01-15-93");
  EXPECT_EQ(Door.ExpertMode, "Y");
  EXPECT_EQ(Door.DefaultProtocol, "Z");
  EXPECT_EQ(Door.LastNewFilesScan, "931224");
  EXPECT_EQ(Door.SecurityLevel, 110);
  EXPECT_EQ(Door.TimesOn, 42);
  EXPECT_EQ(Door.PageLength, 23);
  EXPECT_EQ(Door.TotalUploads, 12);
  EXPECT_EQ(Door.TotalDownloads, 34);
  EXPECT_EQ(Door.UserComment, "LIKES TRIVIA" + std::string(18, ' '));
  EXPECT_EQ(Door.UsersMinutesUsed, 40);
  EXPECT_EQ(Door.ExpirationDate, "941231");
}

TEST_F(PcboardSysTest, ReadsSignedAndUnsignedValuesAtTheirLimits) {
  pcb.node = 200;
  pcb.kilobytes = -2;
  pcb.minutesLeft = -5;
  user.securityLevel = 255;
  user.timesOn = 40000;  // past the 16-bit range: reads back negative
  WriteBoard();

  ReadPcboardSys();

  // The node is read without sign, so 200 stays 200; kilobytes and minutes left are signed, so -2
  // scales to -2048 and -5 stays -5; security level 255 stays positive, but times-on is signed
  // 16-bit and 40000 reads as 40000 - 65536.
  EXPECT_EQ(Door.NodeNumber, 200);
  EXPECT_EQ(Door.PcbSysKbytes, -2048);
  EXPECT_EQ(Door.MinutesLeft, -5);
  EXPECT_EQ(Door.SecurityLevel, 255);
  EXPECT_EQ(Door.TimesOn, 40000 - 65536);
}

TEST_F(PcboardSysTest, ConnectRateAndColourFieldsReadAsTheBoardMeantThem) {
  struct Case {
    std::string rate, graphics;
    std::string baudRate, graphicsText;
    int colorMode;
  };
  // The rate is upper-cased and trimmed of blanks on either side; only a capital Y turns colour
  // on, so a lower-case y reads as N with ColorMode 0.
  for (const Case& c : {Case{"local", "Y", "LOCAL", "Y", -1}, Case{"2400 ", "N", "2400", "N", 0},
                        Case{"  300", "y", "300", "N", 0}}) {
    pcb.baudRate = c.rate;
    pcb.graphics = c.graphics;
    WriteBoard();
    ReadPcboardSys();
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.rate;
    EXPECT_EQ(Door.GraphicsText, c.graphicsText) << c.graphics;
    EXPECT_EQ(Door.ColorMode, c.colorMode) << c.graphics;
  }
}

TEST_F(PcboardSysTest, NulPaddedTextsReadLikeBlankPaddedOnes) {
  // NUL instead of blank padding, and an empty sysop-next byte, must trim to the same texts.
  pcb.pad = '\0';
  pcb.sysopNext = "";
  WriteBoard();

  ReadPcboardSys();

  EXPECT_EQ(Door.UserName, "JOHN SMITH");
  EXPECT_EQ(Door.FirstName, "JOHN");
  EXPECT_EQ(Door.Password, "SECRET");
  EXPECT_EQ(Door.SysopNextFlag, "");
}

TEST_F(PcboardSysTest, BlankConnectRateEndsTheProgramSilently) {
  pcb.baudRate = "";
  WriteBoard();
  // An empty PCBOARD.DAT would fail if read, so the silent end shows the rate is checked before
  // the board files are opened.
  WriteFile("PCBOARD.DAT", "");  // never looked at

  EXPECT_EQ(Run(ReadPcboardSys), 0);
  EXPECT_EQ(console, "");
  EXPECT_EQ(PendingErrorNumber(), 0);
}

TEST_F(PcboardSysTest, ShortOrMissingPcboardSysIsReportedWithItsPath) {
  for (bool missing : {false, true}) {
    console.clear();
    // The clock is reset each pass so the two-second pause is measured from the same start.
    clock.Set(LocalTime{1994, 1, 15, 14, 5, 0, 0});
    std::string whole = PcboardSysBytes(pcb);
    // 127 bytes, one short of the record, fail the size check just as a missing file does.
    WriteFile("PCBOARD.SYS", whole.substr(0, 127));
    if (missing) {
      ASSERT_EQ(::unlink("PCBOARD.SYS"), 0);
    }

    EXPECT_EQ(Run(ReadPcboardSys), 0);
    Screen screen;
    screen.Feed(console);
    EXPECT_EQ(screen.Row(1), "Error reading " + Door.DropFilePath);
    EXPECT_EQ(console.substr(0, 1), "\a");  // the bell first
    EXPECT_EQ(clock.Now().Second, 2);       // the pause
    // DropFileType is set even though the read fails, and nothing is left pending: the reader ends
    // after its message instead of trapping.
    EXPECT_EQ(Door.DropFileType, 1);
    EXPECT_EQ(PendingErrorNumber(), 0);
  }
}

TEST_F(PcboardSysTest, PcboardDatComesFromPcbdatOrFromBesideTheDropFile) {
  // The derived name takes the last three characters of the path as written.
  ::rename("PCBOARD.SYS", "pcboard.sys");
  ::rename("PCBOARD.DAT", "pcboard.dat");
  Door.DropFilePath = Folder() + "/pcboard.sys";
  ReadPcboardSys();
  // Only the last three characters are replaced with DAT, so the lower-case stem of pcboard.sys is
  // kept.
  EXPECT_EQ(Door.PcbDatPath, Folder() + "/pcboard.DAT");
  EXPECT_EQ(Door.CallerLogPath, Folder() + "/CALLER");

  WriteFile("BOARD.CFG", PcboardDatText(Folder() + "/USERS", "/elsewhere/CALLER"));
  ::setenv("PCBDAT", (Folder() + "/BOARD.CFG").c_str(), 1);
  // With PCBDAT set, its path wins over the one beside the drop file; the variable is cleared at
  // once so later reads and tests do not see it.
  ReadPcboardSys();
  ::unsetenv("PCBDAT");
  EXPECT_EQ(Door.PcbDatPath, Folder() + "/BOARD.CFG");
  EXPECT_EQ(Door.CallerLogPath, "/elsewhere/CALLER");
}

TEST_F(PcboardSysTest, BoardFilesThatCannotBeReadGoToTheErrorTrap) {
  struct Case {
    const char* what;
    int pcboardDatLines;
    bool usersFile;
    int userRecord;
    int error;
  };
  for (const Case& c : {Case{"PCBOARD.DAT of 89 lines", 89, true, 2, kInputPastEnd},
                        Case{"users file missing", 90, false, 2, kFileNotFound},
                        Case{"user record 0", 90, true, 0, kBadRecordNumber}}) {
    // Clears the error the previous case left.
    SetPendingError(0, 0);
    pcb.userRecord = c.userRecord;
    WriteBoard();
    WriteFile("PCBOARD.DAT", PcboardDatText(Folder() + "/USERS", "C", c.pcboardDatLines));
    if (!c.usersFile) ::unlink("USERS");

    EXPECT_EQ(Run(ReadPcboardSys), 0) << c.what;
    EXPECT_EQ(PendingErrorNumber(), c.error) << c.what;
  }
}

TEST_F(PcboardSysTest, BlanksAfterTheUsersFileNameAreIgnoredAsDosDid) {
  WriteFile("PCBOARD.DAT", PcboardDatText(Folder() + "/USERS  ", Folder() + "/CALLER"));

  ReadPcboardSys();

  // The path is stored with its blanks yet the user's fields still read, so the blanks are dropped
  // only when the file is opened.
  EXPECT_EQ(Door.UsersFilePath, Folder() + "/USERS  ");
  EXPECT_EQ(Door.CityState, "SPRINGFIELD, IL");
}

TEST_F(PcboardSysTest, UserRecordPastTheEndOfTheUsersFileReadsAsBlanksAndZeros) {
  // Record 9 lies past the two-record users file: fields come back blank or zero, the comment as
  // 30 blanks, with no error.
  pcb.userRecord = 9;
  WriteBoard();

  ReadPcboardSys();

  EXPECT_EQ(Door.CityState, "");
  EXPECT_EQ(Door.SecurityLevel, 0);
  EXPECT_EQ(Door.TimesOn, 0);
  EXPECT_EQ(Door.UsersMinutesUsed, 0);
  EXPECT_EQ(Door.UserComment, std::string(30, ' '));
  EXPECT_EQ(PendingErrorNumber(), 0);
}

TEST_F(PcboardSysTest, WritingBackUnchangedValuesGivesTheBoardsFileBack) {
  std::string original = ReadFile("PCBOARD.SYS");
  ReadPcboardSys();
  // Without this the minutes bytes at 109-110 would take another value and differ from the
  // board's.
  Door.MinutesRemaining = Door.MinutesLeft;

  WritePcboardSys();

  EXPECT_EQ(ReadFile("PCBOARD.SYS"), original);
}

TEST_F(PcboardSysTest, WriteBackChangesOnlyTheNamedBytes) {
  std::string original = ReadFile("PCBOARD.SYS");
  ReadPcboardSys();
  Door.ScreenOn = 0;
  Door.PrinterOn = -1;
  Door.PageBell = -1;
  Door.CallerAlarm = 0;
  Door.SysopNextFlag = "N";
  Door.GraphicsText = "N";
  Door.PcbSysByte12 = "R";
  Door.MinutesUsed = 0x1234;
  // 1000*1024 + 1023 is written as 1000, bytes E8 03: dividing by 1024 drops the remainder.
  Door.PcbSysKbytes = 1000 * 1024 + 1023;
  // Trimmed of its leading blank and padded to four bytes, this is written as Z and three blanks.
  Door.PcbSysField80 = " Z ";
  Door.MinutesRemaining = 0x0506;
  // Fields the write-back leaves alone, whatever the door did with them.
  Door.ErrorCorrecting = 0;
  Door.BaudRate = "300";
  Door.UserName = "SOMEONE ELSE";
  Door.NodeNumber = 9;

  WritePcboardSys();

  std::string written = ReadFile("PCBOARD.SYS");
  ASSERT_EQ(written.size(), original.size());
  std::string expected = original;
  // The flag texts fill bytes 0 to 7 in the order screen, printer, page bell, caller alarm, with
  // the sysop-next and graphics letters at 8 and 11.
  expected.replace(0, 12, " 0-1-1 0N-1N");
  expected[12] = 'R';
  // Numbers go low byte first: 0x1234 becomes 34 12, and 0x0506 at 109 becomes 06 05.
  expected.replace(54, 2, "\x34\x12");
  expected.replace(63, 2, std::string("\xE8\x03", 2));
  expected.replace(80, 4, "Z   ");
  expected.replace(109, 2, "\x06\x05");
  EXPECT_EQ(written, expected);
  // Bytes the writer does not own keep the fixture's pattern.
  for (std::size_t offset : {66u, 79u, 112u, 124u, 126u, 127u}) {
    EXPECT_EQ(written[offset], PatternByte(offset)) << offset;
  }
  EXPECT_EQ(written.substr(128), extra);
}

TEST_F(PcboardSysTest, FlagsFollowTheSysopsToggles) {
  struct Case {
    std::string read;
    std::int16_t value;
    std::int16_t toggled;
    std::string written;
  };
  // Both ' 0' and '0 ' read as 0, but the writer always puts back ' 0' or '-1', so an unchanged '0
  // ' still comes back as ' 0'.
  for (const Case& c : {Case{" 0", 0, -1, "-1"}, Case{"-1", -1, 0, " 0"}, Case{"0 ", 0, 0, " 0"},
                        Case{"-1", -1, -1, "-1"}}) {
    pcb.screen = pcb.printer = pcb.pageBell = pcb.callerAlarm = c.read;
    WriteBoard();
    ReadPcboardSys();
    for (std::int16_t* flag :
         {&Door.ScreenOn, &Door.PrinterOn, &Door.PageBell, &Door.CallerAlarm}) {
      EXPECT_EQ(*flag, c.value) << c.read;
      *flag = c.toggled;
    }
    WritePcboardSys();
    EXPECT_EQ(ReadFile("PCBOARD.SYS").substr(0, 8), c.written + c.written + c.written + c.written)
        << c.read;
  }
}

TEST_F(PcboardSysTest, LogOffLeavesTheLoggedOffRecordAndFourCallerLogRecords) {
  ReadPcboardSys();
  Door.PageBell = -1;
  Door.SysopNextFlag = "X";
  // With HangUpOnExit set, the record becomes the flags and sysop-next byte followed by 119
  // blanks, 9 + 119 = 128 bytes, with the extra bytes still after it.
  Door.HangUpOnExit = 1;
  Door.DoorTitle = "LAGOON QUIZ";

  WritePcboardSys();

  std::string written = ReadFile("PCBOARD.SYS");
  EXPECT_EQ(written, "-1 0-1-1X" + std::string(119, ' ') + extra);
  // The caller log named CALLER gets node 3's number, and 256 bytes hold the four 64-byte records.
  EXPECT_EQ(ReadFile("CALLER3").size(), 256u);
}

}  // namespace
}  // namespace gatepost::testing
