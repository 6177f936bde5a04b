#include <string>
#include <vector>

#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

std::vector<std::string> BoardLines() {
  return {"7",      "JOHN DOE", "SECRET", "JOHN",  "14400", "2",     "45",           "1200",
          "C:\\SF", "TRUE",     "50",     "12",    "34",    "0",     "50400",        "2700",
          "FALSE",  "FALSE",    "FALSE",  "FALSE", "TRUE",  "FALSE", "FALSE",        "1",
          "0",      "3",        "5",      "100",   "1024",  "2048",  "217-555-0100", "SPRINGFIELD"};
}

class SfDoorsTest : public TextDropFileTest {
 protected:
  // Line numbers in changes count from 1, as the file does: {15, "..."} replaces element 14.
  void GiveSfDoors(const LineChanges& changes = {}) {
    GiveDropFile("SFDOORS.DAT", CrLf(WithLines(BoardLines(), changes)));
  }
};

TEST_F(SfDoorsTest, ReadsTheBoardsLinesAndTheCallsDateFromTheClock) {
  GiveSfDoors();

  ReadSfDoors();

  ExpectFields({
      {"DropFileType", Door.DropFileType, 7},
      {"UserRecord", Door.UserRecord, 7},
      {"UserName", Door.UserName, "JOHN DOE"},
      {"Password", Door.Password, "SECRET"},
      {"FirstName", Door.FirstName, "JOHN"},
      {"BaudRate", Door.BaudRate, "14400"},
      {"ComPort", Door.ComPort, 2},
      {"MinutesLeft", Door.MinutesLeft, 45},
      {"SfDoorsLine8", Door.SfDoorsLine8, 1200},
      {"SfDoorsLine9", Door.SfDoorsLine9, "C:\\SF"},
      {"AnsiText", Door.AnsiText, "TRUE"},
      {"AnsiMode", Door.AnsiMode, -1},
      {"ColorMode", Door.ColorMode, -1},
      {"SecurityLevel", Door.SecurityLevel, 50},
      {"TotalUploads", Door.TotalUploads, 12},
      {"TotalDownloads", Door.TotalDownloads, 34},
      {"PcbSysField61", Door.PcbSysField61, 0},
      {"TimeOfCallSeconds", Door.TimeOfCallSeconds, 50400},
      {"TimeOfCall", Door.TimeOfCall, "14:0"},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 845},
      {"SfDoorsLine16", Door.SfDoorsLine16, 2700},
      {"SfDoorsLine17", Door.SfDoorsLine17, "FALSE"},
      {"ErrorCorrecting", Door.ErrorCorrecting, 1},
      {"SfDoorsLine23", Door.SfDoorsLine23, "FALSE"},
      {"NodeNumber", Door.NodeNumber, 1},
      {"SfDoorsLine25", Door.SfDoorsLine25, 0},
      {"FilesDownloadedToday", Door.FilesDownloadedToday, 3},
      {"DailyDownloadK", Door.DailyDownloadK, 100},
      {"TotalKUploaded", Door.TotalKUploaded, 1024},
      {"TotalKDownloaded", Door.TotalKDownloaded, 2048},
      {"HomePhone", Door.HomePhone, "217-555-0100"},
      {"CityState", Door.CityState, "SPRINGFIELD"},
      {"ScreenOn", Door.ScreenOn, -1},
      {"LastDateCalled", Door.LastDateCalled, "01-15-94"},
      {"TimesOn", Door.TimesOn, 1},
  });
}

TEST_F(SfDoorsTest, WritesBackTheCallersTimeAndLine27AsTheBoardWroteIt) {
  GiveSfDoors();
  ReadSfDoors();
  Door.MinutesRemaining = 30;

  WriteSfDoors();

  std::vector<std::string> expected = BoardLines();
  expected[6] = "30";
  EXPECT_EQ(ReadFile("SFDOORS.DAT"), CrLf(expected));
}

TEST_F(SfDoorsTest, RateFlagsAndTimeLines) {
  struct Case {
    const char* line5;
    const char* line10;
    const char* line15;
    const char* line21;
    const char* baudRate;
    int ansi;
    const char* timeOfCall;
    const char* written21;
  } cases[] = {
      {"0", "true", "36000", "true", "LOCAL", -1, "10:0", "TRUE"},
      {"2400", "FALSE", "32700", "YES", "2400", 0, "9:5", "FALSE"},
      {"LOCAL", "", "45296", "", "LOCAL", 0, "12:34", "FALSE"},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset door record, so values read in the previous case do not carry
    // into this one.
    ResetDoorRecord();
    GiveSfDoors({{5, c.line5}, {10, c.line10}, {15, c.line15}, {21, c.line21}});
    ReadSfDoors();
    WriteSfDoors();
    std::vector<std::string> written = SplitLines(ReadFile("SFDOORS.DAT"));
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.line5;
    EXPECT_EQ(written.at(4), c.line5) << c.line5;
    EXPECT_EQ(Door.AnsiMode, c.ansi) << c.line10;
    EXPECT_EQ(Door.ColorMode, c.ansi) << c.line10;
    EXPECT_EQ(written.at(9), c.line10) << c.line10;
    // Seconds past the minute are dropped: 45296 is 12 h (43200) plus 2096 s, which gives 34 whole
    // minutes, so "12:34". Likewise 32700 gives "9:5".
    EXPECT_EQ(Door.TimeOfCall, c.timeOfCall) << c.line15;
    EXPECT_EQ(Door.TimeOfCallMinutes, 845) << c.line15;
    EXPECT_EQ(written.at(14), c.line15) << c.line15;
    EXPECT_EQ(written.at(20), c.line21) << c.line21;
    // Only "true", in either case, sets ErrorCorrecting to 1; "YES" and an empty line both leave
    // it at FALSE.
    EXPECT_EQ(Door.ErrorCorrecting == 1 ? "TRUE" : "FALSE", std::string(c.written21)) << c.line21;
  }
}

// The file has seven lines only, each padded with two blanks on both sides and ended by LF alone.
// It is stored under a lower-case name while DropFilePath names the upper-case one.
TEST_F(SfDoorsTest, BlanksAreTrimmedAndMissingLinesReadAsEmptyAndGoBackAsWritten) {
  std::string bytes;
  for (int i = 0; i < 7; ++i)
    bytes += "  " + BoardLines()[i] + "  \n";
  GiveDropFile("sfdoors.dat", bytes);
  Door.DropFilePath = Folder() + "/SFDOORS.DAT";

  ReadSfDoors();
  Door.MinutesRemaining = 45;
  WriteSfDoors();

  EXPECT_EQ(Door.UserName, "JOHN DOE");
  EXPECT_EQ(Door.MinutesLeft, 45);
  EXPECT_EQ(Door.SecurityLevel, 0);
  // The minutes set before the write equal the 45 read, so the write-back must reproduce the
  // original bytes, blanks and LF endings included.
  EXPECT_EQ(ReadFile("sfdoors.dat"), bytes);
}

// A line-15 value past the int range reads as 2147483647. The write-back returns the original
// digits, not the clamped number.
TEST_F(SfDoorsTest, NumbersTooLargeReadAsTheLargestAndGoBackAsWritten) {
  GiveSfDoors({{15, "99999999999"}});
  ReadSfDoors();
  EXPECT_EQ(Door.TimeOfCallSeconds, 2147483647);

  Door.MinutesRemaining = 30;
  WriteSfDoors();
  EXPECT_EQ(SplitLines(ReadFile("SFDOORS.DAT")).at(14), "99999999999");
}

}  // namespace
}  // namespace gatepost::testing
