/*
 * Tests ReadDoorSys and WriteDoorSys on a DOOR.SYS file built from DoorSysSample, whose vector
 * counts lines from 0 while LineChanges counts them from 1. The reader fills the door record and
 * also keeps the board's texts. The writer puts back the time left and the sysop's screen, printer
 * and alarm flags. Otherwise it returns the board's own texts, line ends and trailing blanks, and
 * numbers the door did not change. The tests cover the port and rate decision, dates and graphics,
 * lower-case file names, the 31-line form, clamping and rounding of numbers, failed writes, and a
 * time of call that must be read as afternoon.
 */
#include <string>
#include <vector>

#include <gatepost/status_line.h>

#include "door/lowlevel/clock.h"
#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

class DoorSysTest : public TextDropFileTest {
 protected:
  // The board's file with some lines replaced.
  void GiveDoorSys(const LineChanges& changes = {}) {
    GiveDropFile("DOOR.SYS", CrLf(WithLines(DoorSysSample(), changes)));
  }
};

TEST_F(DoorSysTest, ReadsEveryLineIntoTheDoorRecord) {
  GiveDoorSys();

  ReadDoorSys();

  // MinutesLeft is the seconds line divided by 60: 2700 gives 45. TimeOfCallMinutes is hours × 60
  // + minutes: 13:50 gives 830. ComPort is the digit of the "COM2:" text, which is also kept as
  // read.
  ExpectFields({
      {"DropFileType", Door.DropFileType, 3},
      {"ComPortText", Door.ComPortText, "COM2:"},
      {"ComPort", Door.ComPort, 2},
      {"BaudRateText", Door.BaudRateText, "14400"},
      {"BaudRate", Door.BaudRate, "14400"},
      {"DataBitsText", Door.DataBitsText, "8"},
      {"DataBits", Door.DataBits, 8},
      {"NodeNumber", Door.NodeNumber, 1},
      {"DteRate", Door.DteRate, "38400"},
      {"ScreenOn", Door.ScreenOn, -1},
      {"PrinterOn", Door.PrinterOn, 0},
      {"PageBell", Door.PageBell, 0},
      {"CallerAlarm", Door.CallerAlarm, -1},
      {"UserName", Door.UserName, "JOHN DOE"},
      {"CityState", Door.CityState, "SPRINGFIELD"},
      {"HomePhone", Door.HomePhone, "217-555-0100"},
      {"WorkPhone", Door.WorkPhone, "217-555-0199"},
      {"Password", Door.Password, "SECRET"},
      {"SecurityLevel", Door.SecurityLevel, 110},
      {"TimesOn", Door.TimesOn, 42},
      {"LastDateCalled", Door.LastDateCalled, "01-15-93"},
      {"SecondsLeftText", Door.SecondsLeftText, "2700"},
      {"MinutesLeft", Door.MinutesLeft, 45},
      {"GraphicsText", Door.GraphicsText, "GR"},
      {"ColorMode", Door.ColorMode, -1},
      {"PageLength", Door.PageLength, 24},
      {"ExpertMode", Door.ExpertMode, "N"},
      {"ConferencesRegistered", Door.ConferencesRegistered, "1,2,3"},
      {"ConferenceFrom", Door.ConferenceFrom, "1"},
      {"ExpirationDate", Door.ExpirationDate, "12/31/99"},
      {"UserRecord", Door.UserRecord, 7},
      {"DefaultProtocol", Door.DefaultProtocol, "Z"},
      {"TotalUploads", Door.TotalUploads, 12},
      {"TotalDownloads", Door.TotalDownloads, 34},
      {"DailyDownloadK", Door.DailyDownloadK, 100},
      {"MaxDailyDownloadK", Door.MaxDailyDownloadK, 5000},
      {"BirthDate", Door.BirthDate, "04/01/70"},
      {"MainPath", Door.MainPath, "C:\\BBS\\MAIN"},
      {"GenPath", Door.GenPath, "C:\\BBS\\GEN"},
      {"SysopNameDrop", Door.SysopNameDrop, "SYSOP JONES"},
      {"SysopAlias", Door.SysopAlias, "SPARKY"},
      {"EventTime", Door.EventTime, "00:30"},
      {"ErrorCorrecting", Door.ErrorCorrecting, 1},
      {"AnsiNgFlag", Door.AnsiNgFlag, "N"},
      {"RecordLockingText", Door.RecordLockingText, "Y"},
      {"DefaultColor", Door.DefaultColor, 7},
      {"TimeCredits", Door.TimeCredits, 0},
      {"LastNewFilesScan", Door.LastNewFilesScan, "01/10/94"},
      {"TimeOfCall", Door.TimeOfCall, "13:50"},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 830},
      {"TimeOfLastCall", Door.TimeOfLastCall, "09:12"},
      {"MaxDailyFiles", Door.MaxDailyFiles, 99},
      {"FilesDownloadedToday", Door.FilesDownloadedToday, 3},
      {"TotalKUploaded", Door.TotalKUploaded, 1024},
      {"TotalKDownloaded", Door.TotalKDownloaded, 2048},
      {"UserComment", Door.UserComment, "LIKES TRIVIA"},
      {"DoorsOpened", Door.DoorsOpened, 4},
      {"MessagesLeft", Door.MessagesLeft, 2},
  });
}

TEST_F(DoorSysTest, WritesBackTheCallersTimeAndTheSysopsFlags) {
  GiveDoorSys();
  ReadDoorSys();
  Door.MinutesRemaining = 33;
  Door.ScreenOn = 0;     // the sysop turned the display off
  Door.CallerAlarm = 0;  // and the alarm
  Door.PrinterOn = -1;   // and the printer on

  WriteDoorSys();

  std::vector<std::string> expected = DoorSysSample();
  expected[5] = "N";
  expected[6] = "Y";
  expected[8] = "N";
  expected[17] = "1980";  // the seconds follow the minutes
  expected[18] = "33";
  EXPECT_EQ(ReadFile("DOOR.SYS"), CrLf(expected));
}

TEST_F(DoorSysTest, ThirtyMinutesLessTwelveInTheDoorGoBackAsEighteen) {
  GiveDoorSys({{19, "30"}});
  ReadDoorSys();
  Door.DoorStartMinutes = 14 * 60 + 5;  // the fake clock's 14:05
  clock.Advance(12 * 60 * 1000L);
  UpdateTimeFields();

  WriteDoorSys();

  EXPECT_EQ(SplitLines(ReadFile("DOOR.SYS")).at(18), "18");
}

TEST_F(DoorSysTest, PortLineDecidesBetweenRemoteAndLocal) {
  struct Case {
    const char* line1;
    int port;
    const char* baudRate;
  } cases[] = {
      {"COM2:", 2, "14400"}, {"COM4:", 4, "14400"}, {"COM0:", 0, "LOCAL"}, {"COM1", 1, "14400"},
      {"com1:", 1, "14400"}, {"", 0, "LOCAL"},      {"COM7:", 7, "14400"}, {"0", 0, "LOCAL"},
  };
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveDoorSys({{1, c.line1}});
    ReadDoorSys();
    EXPECT_EQ(Door.ComPort, c.port) << c.line1;
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.line1;
    EXPECT_EQ(Door.BaudRateText, "14400") << c.line1;
  }
}

TEST_F(DoorSysTest, LocalLogonGoesBackWithTheBoardsPortAndRateTexts) {
  GiveDoorSys({{1, "COM0:"}, {2, "0"}});
  ReadDoorSys();

  WriteDoorSys();

  std::vector<std::string> written = SplitLines(ReadFile("DOOR.SYS"));
  // A local call keeps the board's own port and rate texts on write-back instead of writing new
  // ones.
  EXPECT_EQ(written.at(0), "COM0:");
  EXPECT_EQ(written.at(1), "0");
}

TEST_F(DoorSysTest, LastCallDateAndGraphicsLine) {
  struct Case {
    const char* line17;
    const char* date;
    const char* line20;
    int colorMode;
  } cases[] = {
      {"12/31/93", "12-31-93", "GR", -1},
      {"01-15-94", "01-15-94", "NG", 0},
      {"", "--", "gr", 0},
  };
  // A slashed last-call date reads with dashes but goes back exactly as written, and an empty one
  // reads as "--". Only an upper-case GR turns colour on; "NG" and lower-case "gr" leave it off,
  // yet both go back unchanged.
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveDoorSys({{17, c.line17}, {20, c.line20}});
    ReadDoorSys();
    WriteDoorSys();
    std::vector<std::string> written = SplitLines(ReadFile("DOOR.SYS"));
    EXPECT_EQ(Door.LastDateCalled, c.date) << c.line17;
    EXPECT_EQ(written.at(16), c.line17) << c.line17;
    EXPECT_EQ(Door.ColorMode, c.colorMode) << c.line20;
    EXPECT_EQ(written.at(19), c.line20) << c.line20;
  }
}

TEST_F(DoorSysTest, LineEndsAndTrailingBlanksOfAnyBoardReadTheSameAndGoBackAsTheyCame) {
  std::string crlf = CrLf(DoorSysSample());
  std::string lf;
  std::string mixed;
  std::string blanks;
  // Builds the same lines with LF ends, with CR LF and LF taking turns, and with three blanks
  // before each CR LF. The next line drops the final LF.
  for (std::size_t i = 0; i < DoorSysSample().size(); ++i) {
    lf += DoorSysSample()[i] + "\n";
    mixed += DoorSysSample()[i] + (i % 2 == 0 ? "\r\n" : "\n");
    blanks += DoorSysSample()[i] + "   \r\n";
  }
  std::string noFinalEnd = lf.substr(0, lf.size() - 1);

  for (const std::string& bytes : {crlf, lf, mixed, blanks, noFinalEnd}) {
    ResetDoorRecord();
    GiveDropFile("DOOR.SYS", bytes);
    ReadDoorSys();
    EXPECT_EQ(Door.UserName, "JOHN DOE");
    EXPECT_EQ(Door.MessagesLeft, 2);
    WriteDoorSys();
    // The write-back must reproduce each variant byte for byte, line ends and trailing blanks
    // included.
    EXPECT_EQ(ReadFile("DOOR.SYS"), bytes);
  }
}

TEST_F(DoorSysTest, FindsAndRewritesALowerCaseFileName) {
  WriteFile("door.sys", CrLf(DoorSysSample()));
  Door.DropFilePath = Folder() + "/DOOR.SYS";

  ReadDoorSys();
  Door.MinutesRemaining = 20;
  WriteDoorSys();

  EXPECT_EQ(Door.UserName, "JOHN DOE");
  EXPECT_EQ(SplitLines(ReadFile("door.sys")).at(18), "20");
  // The lower-case file is rewritten in place, and no upper-case DOOR.SYS is created next to it.
  EXPECT_NE(::access("DOOR.SYS", F_OK), 0);
}

TEST_F(DoorSysTest, FirstStandardOf31LinesReadsTheRestAsEmptyAndGoesBackWith31) {
  std::vector<std::string> lines = DoorSysSample();
  // A 31-line file is accepted: the later fields read as empty or zero, and the file goes back
  // with just those 31 lines.
  lines.resize(31);
  GiveDropFile("DOOR.SYS", CrLf(lines));

  ReadDoorSys();
  // 45 minutes match the sample's time lines, so the written file equals the input.
  Door.MinutesRemaining = 45;
  WriteDoorSys();

  EXPECT_EQ(Door.MaxDailyDownloadK, 5000);
  EXPECT_EQ(Door.BirthDate, "");
  EXPECT_EQ(Door.ErrorCorrecting, 0);
  EXPECT_EQ(Door.TimeOfCallMinutes, 0);
  EXPECT_EQ(ReadFile("DOOR.SYS"), CrLf(lines));
}

TEST_F(DoorSysTest, FewerThan31LinesEndInTheErrorTrap) {
  std::vector<std::string> lines = DoorSysSample();
  lines.resize(30);
  GiveDropFile("DOOR.SYS", CrLf(lines));

  // 30 lines are one short of the smallest accepted file, so the reader hits end of input.
  EXPECT_EQ(TrappedError(ReadDoorSys), kInputPastEnd);
}

TEST_F(DoorSysTest, ElevenBytesAreReportedWithThePathAndTwelveFailInTheTrap) {
  GiveDropFile("DOOR.SYS", "COM1:\r\n2400");  // 11 bytes
  console.clear();

  // An 11-byte file ends the program directly. The console gets a bell and "Error reading" with
  // the path, but no error is left pending and the error log stays empty. One byte more goes
  // through the error trap as kInputPastEnd.
  EXPECT_TRUE(Ends(ReadDoorSys));

  std::string message = "Error reading " + Folder() + "/DOOR.SYS";
  EXPECT_NE(console.find("\a"), std::string::npos);
  EXPECT_NE(console.find(message), std::string::npos);
  EXPECT_EQ(PendingErrorNumber(), 0);
  EXPECT_EQ(ReadFile(kErrorLogName), "");

  GiveDropFile("DOOR.SYS", "COM1:\r\n24000");  // 12 bytes
  EXPECT_EQ(TrappedError(ReadDoorSys), kInputPastEnd);
}

// Boards write numbers their fields cannot hold (one writes 32768 on line 46): the call goes on
// with the nearest value in range, and the board gets its own text back unless the door
// changed the value.
TEST_F(DoorSysTest, NumbersBeyondTheirFieldReadAsTheNearestInRange) {
  struct Case {
    const char* what;
    int line;
    const char* text;
    long (*field)();
    long value;
  } cases[] = {
      {"node beyond 16 bits", 4, "40000", [] { return long{Door.NodeNumber}; }, 32767},
      {"files a day beyond 16 bits", 46, "32768", [] { return long{Door.MaxDailyFiles}; }, 32767},
      {"files a day below 16 bits", 46, "-32769", [] { return long{Door.MaxDailyFiles}; }, -32768},
      {"level beyond 32 bits", 15, "99999999999", [] { return long{Door.SecurityLevel}; },
       2147483647},
      {"downloads below 32 bits", 29, "-3000000000", [] { return long{Door.TotalDownloads}; },
       -2147483648},
  };
  for (const Case& c : cases) {
    GiveDoorSys({{c.line, c.text}});
    ReadDoorSys();
    EXPECT_EQ(c.field(), c.value) << c.what;
    // Setting the minutes to the sample's 45 keeps the time lines as they were, so the only line
    // under test is the clamped one.
    Door.MinutesRemaining = 45;
    WriteDoorSys();
    EXPECT_EQ(SplitLines(ReadFile("DOOR.SYS")).at(c.line - 1), c.text) << c.what;
  }

  GiveDoorSys({{15, "99999999999"}});
  ReadDoorSys();
  // Once the door changes the clamped value, the new value is written instead of the board's text.
  Door.SecurityLevel = 200;  // the sysop's level keys
  WriteDoorSys();
  EXPECT_EQ(SplitLines(ReadFile("DOOR.SYS")).at(14), "200");
}

TEST_F(DoorSysTest, BadFilesEndInTheErrorTrap) {
  Door.DropFilePath = Folder() + "/NOSUCH/DOOR.SYS";
  EXPECT_NE(TrappedError(ReadDoorSys), 0);
  Door.DropFilePath = Folder() + "/MISSING.SYS";
  EXPECT_EQ(TrappedError(ReadDoorSys), kFileNotFound);
}

TEST_F(DoorSysTest, NumbersRoundHalfToEvenAndIgnoreWhatFollows) {
  // "2.5" reads as 2 and "3.5" as 4, since halves round to the even neighbour. "12abc" reads as
  // 12, and an empty line reads as 0.
  GiveDoorSys({{4, "2.5"}, {16, "3.5"}, {21, "12abc"}, {41, ""}});

  ReadDoorSys();

  ExpectFields({{"NodeNumber", Door.NodeNumber, 2},
                {"TimesOn", Door.TimesOn, 4},
                {"PageLength", Door.PageLength, 12},
                {"DefaultColor", Door.DefaultColor, 0}});
}

TEST_F(DoorSysTest, FailedWriteLeavesTheBoardsFileAsItWas) {
  GiveDoorSys();
  std::string board = ReadFile("DOOR.SYS");

  // The helpers make a write fail, first in a read-only folder and then on a disk limited by the
  // given 100. The board's file must survive either failure unchanged.
  EXPECT_TRUE(WriteFailsInReadOnlyFolder(ReadDoorSys, WriteDoorSys));
  EXPECT_EQ(ReadFile("DOOR.SYS"), board);

  ReadDoorSys();
  // One minute left differs from the sample, so a write that got through would change the file.
  Door.MinutesRemaining = 1;
  EXPECT_TRUE(WriteFailsOnFullDisk(WriteDoorSys, 100));
  EXPECT_EQ(ReadFile("DOOR.SYS"), board);
}

TEST_F(DoorSysTest, AMorningTimeOfCallThatCannotBeTheMorningIsTheAfternoon) {
  // The fake clock says 14:05.
  struct Case {
    const char* line44;
    int minutes;
  } cases[] = {
      {"02:05", 14 * 60 + 5}, {"01:50", 13 * 60 + 50}, {"13:50", 13 * 60 + 50},
      {"09:30", 9 * 60 + 30}, {"03:00", 3 * 60},       {"12:30", 12 * 60 + 30},
  };
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveDoorSys({{44, c.line44}});
    ReadDoorSys();
    EXPECT_EQ(Door.TimeOfCallMinutes, c.minutes) << c.line44;
  }
}

}  // namespace
}  // namespace gatepost::testing
