/*
 * Tests the USERS.SYS reader and writer in a PCBoard folder. Reading also takes PCBOARD.SYS and
 * the dates of the caller's record in the users file, and writing updates both USERS.SYS and
 * PCBOARD.SYS. The fixture builds every file from the pcb, user and users fields and the extra
 * bytes, so a test changes those and calls WriteBoard again before reading. Write-back checks
 * compare bytes at fixed offsets, with numbers stored low byte first. Failure tests cover a short
 * PCBOARD.SYS, a blank connect rate and a missing or short USERS.SYS.
 */
#include <stdlib.h>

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

// A board folder with USERS.SYS and, beside it, PCBOARD.SYS, PCBOARD.DAT and a users file
// with the caller at record 1.
class UsersSysTest : public PcboardFolderTest {
 protected:
  // The caller's record number is set before the files are written, so PCBOARD.SYS names record 1
  // of the one-record users file.
  void SetUp() override {
    PcboardFolderTest::SetUp();
    pcb.userRecord = 1;
    WriteBoard();
  }

  // Rewriting every file undoes what an earlier write-back changed. DropFilePath names USERS.SYS,
  // and the other files are found beside it.
  void WriteBoard() {
    WritePcboardFiles(pcbExtra);
    WriteFile("USERS", UsersFileRecordBytes(user));
    WriteFile("USERS.SYS", UsersSysBytes(users, usersExtra));
    Door.DropFilePath = Folder() + "/USERS.SYS";
  }

  // Reads the files, leaves the door's time as the board gave it and writes them back.
  void ReadAndWriteBack(int hangUp) {
    ReadUsersSys();
    // Setting the remaining minutes to what the board gave means that, on a call that does not
    // hang up, PCBOARD.SYS changes only in this call's minutes (12).
    Door.MinutesRemaining = Door.MinutesLeft;
    Door.MinutesUsed = 12;
    Door.HangUpOnExit = static_cast<std::int16_t>(hangUp);
    WriteUsersSys();
  }

  UsersSysFields users;
  // These are bytes past the known fields of each file, including a NUL and 0x7f. The reader must
  // keep them whole in PcbSysExtra and UsersSysExtra.
  std::string pcbExtra = "sixteen more....";
  std::string usersExtra = std::string("\0\x7f tail", 7);
};

TEST_F(UsersSysTest, ReadsPcboardSysTheUsersFileDatesAndEveryUsersSysField) {
  ReadUsersSys();

  EXPECT_EQ(Door.DropFileType, 2);
  // From PCBOARD.SYS, without the fields only kind 1 takes there.
  EXPECT_EQ(Door.ScreenOn, -1);
  EXPECT_EQ(Door.CallerAlarm, -1);
  EXPECT_EQ(Door.ErrorCorrecting, 1);
  EXPECT_EQ(Door.BaudRate, "14400");
  EXPECT_EQ(Door.FirstName, "JOHN");
  EXPECT_EQ(Door.TimeOfCall, "14:05");
  EXPECT_EQ(Door.PcbSysKbytes, 524288);
  EXPECT_EQ(Door.MinutesLeft, 60);
  EXPECT_EQ(Door.NodeNumber, 3);
  EXPECT_EQ(Door.ComPort, 2);
  EXPECT_EQ(Door.MinutesUsed, 0);
  EXPECT_EQ(Door.PcbSysField80, "");
  EXPECT_EQ(Door.PcbSysExtra, pcbExtra);
  // From the users file, only the dates.
  EXPECT_EQ(Door.LastDateCalled, "01-15-93");
  EXPECT_EQ(Door.LastNewFilesScan, "931224");
  EXPECT_EQ(Door.ExpirationDate, "941231");
  // From USERS.SYS.
  EXPECT_EQ(Door.UserName, "JANE DOE");
  EXPECT_EQ(Door.CityState, "SHELBYVILLE, IL");
  EXPECT_EQ(Door.Password, "HIDDEN");
  EXPECT_EQ(Door.WorkPhone, "555-0200");
  EXPECT_EQ(Door.HomePhone, "555-0299");
  EXPECT_EQ(Door.ExpertMode, "Y");
  EXPECT_EQ(Door.DefaultProtocol, "X");
  EXPECT_EQ(Door.SecurityLevel, 120);
  EXPECT_EQ(Door.TimesOn, 77);
  EXPECT_EQ(Door.PageLength, 24);
  EXPECT_EQ(Door.TotalUploads, 5);
  EXPECT_EQ(Door.TotalDownloads, 6);
  EXPECT_EQ(Door.UsersSysField154, 123456);
  EXPECT_EQ(Door.UserComment, "PLAYS EVERY DAY");
  EXPECT_EQ(Door.UsersMinutesUsed, 40);
  // Fields 226, 232 and 250 are read as signed, so their negative values come back as written.
  EXPECT_EQ(Door.UsersSysField226, -7);
  EXPECT_EQ(Door.UsersSysField228, 100000);
  EXPECT_EQ(Door.UsersSysField232, -200000);
  EXPECT_EQ(Door.UsersSysField236, 200);
  EXPECT_EQ(Door.UsersSysField250, -3);
  EXPECT_EQ(Door.MessagesLeft, 9);
  EXPECT_EQ(Door.UsersSysExtra, usersExtra);
}

// With NUL padding instead of blanks, the texts still read without the padding, and an expert byte
// of 0 reads as "N".
TEST_F(UsersSysTest, NulPaddedTextsAndExpertByteReadAsTheBoardMeantThem) {
  users.pad = '\0';
  users.expertByte = 0;
  users.field250 = 0x12345;  // only the low 16 bits are kept
  WriteBoard();

  ReadUsersSys();

  EXPECT_EQ(Door.UserName, "JANE DOE");
  EXPECT_EQ(Door.CityState, "SHELBYVILLE, IL");
  EXPECT_EQ(Door.Password, "HIDDEN");
  EXPECT_EQ(Door.UserComment, "PLAYS EVERY DAY");
  EXPECT_EQ(Door.ExpertMode, "N");
  EXPECT_EQ(Door.UsersSysField250, 0x2345);
}

// Bytes 220–221 hold the minutes used: the record's 40 plus the sysop's 5 gives 45 (0x2d). On
// log-off this call's 12 minutes are added as well, giving 57 (0x39).
TEST_F(UsersSysTest, MinutesUsedAddTheSysopsAdjustmentAndOnLogOffTheMinutesOfThisCall) {
  for (int hangUp : {0, 1}) {
    WriteBoard();
    ReadUsersSys();
    Door.TimeAdjust = 5;
    Door.MinutesUsed = 12;
    Door.HangUpOnExit = static_cast<std::int16_t>(hangUp);
    WriteUsersSys();
    std::string written = ReadFile("USERS.SYS");
    EXPECT_EQ(written.substr(220, 2), std::string(hangUp ? "\x39" : "\x2d") + '\0') << hangUp;
  }
}

// Bytes 132–133 take a day number of the clock's date, with 1 January 1900 as 1. Each case
// rewrites the board, since the previous write-back changed USERS.SYS. The 2100 case expects the
// low 16 bits of a number above 65535, that is 73051 - 65536.
TEST_F(UsersSysTest, LogOffStampsTheDayNumberOfToday) {
  struct Case {
    int year, month, day;
    int dayNumber;
  };
  for (const Case& c : {Case{1994, 3, 15, 34407}, Case{1900, 1, 1, 1}, Case{1996, 2, 29, 35124},
                        Case{1996, 3, 1, 35124}, Case{2100, 1, 1, 73051 - 65536}}) {
    clock.Set(LocalTime{c.year, c.month, c.day, 14, 5, 0, 0});
    WriteBoard();
    ReadAndWriteBack(1);
    std::string written = ReadFile("USERS.SYS");
    EXPECT_EQ(
        (static_cast<unsigned char>(written[132]) | static_cast<unsigned char>(written[133]) << 8),
        c.dayNumber)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST_F(UsersSysTest, WriteBackChangesOnlyTheNamedBytes) {
  std::string expectedPcb = ReadFile("PCBOARD.SYS");
  expectedPcb.replace(54, 2, std::string("\x0c\0", 2));  // this call's minutes
  std::string original = ReadFile("USERS.SYS");
  clock.Set(LocalTime{1994, 1, 15, 9, 7, 0, 0});

  ReadAndWriteBack(0);

  std::string expected = original;
  // Byte 39 becomes 1 and bytes 134–139 take the clock's time as "HH:MM" followed by a blank;
  // nothing else in USERS.SYS changes.
  expected[39] = '\x01';
  expected.replace(134, 6, "09:07 ");
  EXPECT_EQ(ReadFile("USERS.SYS"), expected);
  EXPECT_EQ(ReadFile("PCBOARD.SYS"), expectedPcb);

  ReadUsersSys();
  Door.DefaultProtocol = "Y";
  Door.SecurityLevel = 0x10203;  // the low 16 bits go back
  Door.PageLength = 50;
  Door.TotalUploads = 0x111;
  Door.TotalDownloads = 0x222;
  Door.UsersSysField154 = 0x01020304;
  Door.UsersSysField226 = 0x333;
  Door.UsersSysField228 = 0x05060708;
  Door.UsersSysField232 = 0x090A0B0C;
  Door.UsersSysField236 = 7;
  Door.UsersSysField250 = -2;
  Door.MessagesLeft = 0x444;
  Door.PcbSysField80 = "ZZZZ";  // kind 2 keeps what the board wrote there
  Door.MinutesRemaining = Door.MinutesLeft;
  WriteUsersSys();

  // Each field lands at its offset low byte first. For example, 0x01020304 at 154 is stored as 04
  // 03 02 01, PageLength 50 is 0x32 at 149, and -2 at 250 fills four bytes as FE FF FF FF.
  expected[141] = 'Y';
  expected.replace(145, 2, "\x03\x02");
  expected[149] = '\x32';
  expected.replace(150, 4, "\x11\x01\x22\x02");
  expected.replace(154, 4, "\x04\x03\x02\x01");
  expected.replace(226, 2, "\x33\x03");
  expected.replace(228, 8, "\x08\x07\x06\x05\x0C\x0B\x0A\x09");
  expected[236] = '\x07';
  expected.replace(250, 4, "\xFE\xFF\xFF\xFF");
  expected.replace(254, 4, std::string("\x44\x04\0\0", 4));
  EXPECT_EQ(ReadFile("USERS.SYS"), expected);
  // The second write leaves PCBOARD.SYS as the first write-back left it.
  EXPECT_EQ(ReadFile("PCBOARD.SYS"), expectedPcb);
}

// On log-off, PCBOARD.SYS is rewritten to the shown head and 119 blanks, with the extra bytes
// kept, in either mode. The caller log is removed before each case, so its size reflects this
// write alone: 256 bytes when LocalMode is 0, none when it is 1.
TEST_F(UsersSysTest, LogOffAppendsToTheCallerLogOnlyForARemoteCall) {
  struct Case {
    std::int16_t localMode;
    std::size_t logSize;
  };
  for (const Case& c : {Case{0, 256}, Case{1, 0}}) {
    ::unlink("CALLER3");
    WriteBoard();
    ReadUsersSys();
    Door.LocalMode = c.localMode;
    Door.HangUpOnExit = 1;
    WriteUsersSys();
    EXPECT_EQ(ReadFile("PCBOARD.SYS"), "-1 0 0-1 " + std::string(119, ' ') + pcbExtra);
    EXPECT_EQ(ReadFile("CALLER3").size(), c.logSize) << c.localMode;
  }
}

// A 100-byte PCBOARD.SYS is too short. The reader rings the bell before anything else, shows
// "Error reading PCBOARD.SYS" on row 1 and leaves no error pending.
TEST_F(UsersSysTest, ShortPcboardSysBesideIsReportedByName) {
  WriteFile("PCBOARD.SYS", PcboardSysBytes(pcb).substr(0, 100));

  EXPECT_EQ(Run(ReadUsersSys), 0);
  Screen screen;
  screen.Feed(console);
  EXPECT_EQ(screen.Row(1), "Error reading PCBOARD.SYS");
  EXPECT_EQ(console.substr(0, 1), "\a");  // the bell first
  EXPECT_EQ(clock.Now().Second, 4);
  EXPECT_EQ(PendingErrorNumber(), 0);
}

// Five blanks as the connect rate stop the run before USERS.SYS is needed. The file has been
// removed, yet nothing is shown and no error is pending.
TEST_F(UsersSysTest, BlankConnectRateEndsTheProgramBeforeUsersSysIsRead) {
  pcb.baudRate = "     ";
  WriteBoard();
  ::unlink("USERS.SYS");

  EXPECT_EQ(Run(ReadUsersSys), 0);
  EXPECT_EQ(console, "");
  EXPECT_EQ(PendingErrorNumber(), 0);
}

// Both a missing file and one cut to 257 bytes go to the error trap, with file-not-found and
// input-past-end as the pending numbers. The pending error is cleared before each case.
TEST_F(UsersSysTest, MissingOrShortUsersSysGoesToTheErrorTrap) {
  for (bool missing : {true, false}) {
    SetPendingError(0, 0);
    WriteFile("USERS.SYS", UsersSysBytes(users).substr(0, 257));
    if (missing) ::unlink("USERS.SYS");

    EXPECT_EQ(Run(ReadUsersSys), 0);
    EXPECT_EQ(PendingErrorNumber(), missing ? kFileNotFound : kInputPastEnd);
  }
}

// Both files are renamed to lower case and DropFilePath names users.sys. The reader still finds
// PCBOARD.SYS, and PcbDatPath names PCBOARD.DAT in the same folder.
TEST_F(UsersSysTest, UsersSysIsFoundBesideWhateverCaseTheBoardUsed) {
  ::rename("PCBOARD.SYS", "pcboard.sys");
  ::rename("USERS.SYS", "users.sys");
  Door.DropFilePath = Folder() + "/users.sys";

  ReadUsersSys();

  EXPECT_EQ(Door.UserName, "JANE DOE");
  EXPECT_EQ(Door.PcbDatPath, Folder() + "/PCBOARD.DAT");
}

}  // namespace
}  // namespace gatepost::testing
