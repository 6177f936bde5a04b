#include <string>
#include <vector>

#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

class CallInfoTest : public TextDropFileTest {
 protected:
  // Each change pairs a 1-based line number with its new text; {2, "3"}, for example, sets the
  // rate code to 3.
  void GiveCallInfo(const LineChanges& changes = {}) {
    GiveDropFile("CALLINFO.BBS", CrLf(WithLines(CallInfoSample(), changes)));
  }
};

TEST_F(CallInfoTest, ReadsTheBoardsLinesWithTheRateDecoded) {
  GiveCallInfo();

  ReadCallInfo();

  // Some fields are derived from others. TimeOfCallMinutes 845 is 14 * 60 + 5 from "14:05",
  // LastDateCalled turns the slashes into dashes, and ComPort 1 comes from "COM1".
  ExpectFields({
      {"DropFileType", Door.DropFileType, 4},
      {"UserName", Door.UserName, "JOHN DOE"},
      {"BaudRate", Door.BaudRate, "9600"},
      {"CityState", Door.CityState, "SPRINGFIELD, IL"},
      {"SecurityLevel", Door.SecurityLevel, 50},
      {"MinutesLeft", Door.MinutesLeft, 40},
      {"GraphicsText", Door.GraphicsText, "COLOR"},
      {"ColorMode", Door.ColorMode, -1},
      {"Password", Door.Password, "SECRET"},
      {"UserRecord", Door.UserRecord, 12},
      {"MinutesUsed", Door.MinutesUsed, 5},
      {"CallInfoLine10", Door.CallInfoLine10, "0"},
      {"TimeOfCallText", Door.TimeOfCallText, "14:05 01-15-94"},
      {"TimeOfCall", Door.TimeOfCall, "14:05"},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 845},
      {"ConferencesRegistered", Door.ConferencesRegistered, "1,2"},
      {"FilesDownloadedToday", Door.FilesDownloadedToday, 3},
      {"MaxDailyDownloadK", Door.MaxDailyDownloadK, 5000},
      {"DailyDownloadK", Door.DailyDownloadK, 100},
      {"CallInfoLine16", Door.CallInfoLine16, 250},
      {"HomePhone", Door.HomePhone, "217-555-0100"},
      {"LastDateCalledText", Door.LastDateCalledText, "01/10/94"},
      {"LastDateCalled", Door.LastDateCalled, "01-10-94"},
      {"ExpertMode", Door.ExpertMode, "N"},
      {"DefaultProtocol", Door.DefaultProtocol, "Z"},
      {"LastNewFilesScan", Door.LastNewFilesScan, "01/09/94"},
      {"TimesOn", Door.TimesOn, 42},
      {"PageLength", Door.PageLength, 24},
      {"CallInfoLine24", Door.CallInfoLine24, "Y"},
      {"TotalUploads", Door.TotalUploads, 12},
      {"TotalDownloads", Door.TotalDownloads, 34},
      {"CallInfoLine27", Door.CallInfoLine27, "N"},
      {"CallInfoLine28", Door.CallInfoLine28, "REMOTE"},
      {"ComPortText", Door.ComPortText, "COM1"},
      {"ComPort", Door.ComPort, 1},
      {"BirthDate", Door.BirthDate, "04/01/70"},
      {"DteRate", Door.DteRate, "38400"},
      {"CallInfoLine32", Door.CallInfoLine32, "ARQ"},
      {"CallInfoLine33", Door.CallInfoLine33, "MNP5"},
      {"ErrorCorrecting", Door.ErrorCorrecting, -1},
      {"CallInfoLine34", Door.CallInfoLine34, "N"},
      {"NodeNumber", Door.NodeNumber, 2},
      {"CallInfoLine36", Door.CallInfoLine36, "X"},
      {"ScreenOn", Door.ScreenOn, -1},
  });
}

TEST_F(CallInfoTest, WritesBackTheCallersTimeAndTheRateCode) {
  GiveCallInfo();
  ReadCallInfo();
  Door.MinutesRemaining = 30;
  Door.MinutesUsed = 15;

  WriteCallInfo();

  std::vector<std::string> expected = CallInfoSample();
  expected[4] = "30";
  expected[8] = "15";
  EXPECT_EQ(ReadFile("CALLINFO.BBS"), CrLf(expected));
}

// Codes 0 to 5 map to fixed rates, with 5 meaning LOCAL. An unknown code such as "6", or a plain
// rate such as "14400", passes through as written, and each case must be written back as its
// original text.
TEST_F(CallInfoTest, RateCodesGoBothWays) {
  struct Case {
    const char* code;
    const char* rate;
  } cases[] = {{"0", "2400"},  {"1", "300"},   {"2", "1200"}, {"3", "9600"},
               {"4", "19200"}, {"5", "LOCAL"}, {"6", "6"},    {"14400", "14400"}};
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveCallInfo({{2, c.code}});
    ReadCallInfo();
    EXPECT_EQ(Door.BaudRate, c.rate) << c.code;
    WriteCallInfo();
    EXPECT_EQ(SplitLines(ReadFile("CALLINFO.BBS")).at(1), c.code) << c.code;
  }
}

TEST_F(CallInfoTest, LocalMarkersAndPortLine) {
  struct Case {
    const char* line2;
    const char* line28;
    const char* line29;
    int port;
    const char* baudRate;
  } cases[] = {
      {"3", "REMOTE", "COM1", 1, "9600"},   {"3", "Local", "COM1", 1, "LOCAL"},
      {"3", " local ", "COM1", 1, "LOCAL"}, {"3", "REMOTE", "COM2:", 2, "9600"},
      {"3", "REMOTE", "COM4", 4, "9600"},   {"3", "REMOTE", "COM5", 5, "9600"},
      {"3", "REMOTE", "com1", 1, "9600"},   {"5", "REMOTE", "COM1", 1, "LOCAL"},
      {"3", "REMOTE", "1", 1, "9600"},      {"3", "REMOTE", "0", 0, "LOCAL"},
  };
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveCallInfo({{2, c.line2}, {28, c.line28}, {29, c.line29}});
    ReadCallInfo();
    EXPECT_EQ(Door.ComPort, c.port) << c.line28 << " " << c.line29;
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.line28 << " " << c.line29;
  }
}

// The fields are read from a file of only 30 lines. An optional field that the file lacks keeps
// its earlier value; NodeNumber reads 1, DteRate empty and ErrorCorrecting 0. Clearing
// CallInfoLine32 before the write checks that no optional lines are added, so the file goes back
// with 30 lines.
TEST_F(CallInfoTest, ThirtyLineFileLeavesTheOptionalFieldsAndGoesBackWith30) {
  std::vector<std::string> lines = CallInfoSample();
  lines.resize(30);
  GiveDropFile("CALLINFO.BBS", CrLf(lines));
  Door.CallInfoLine32 = "KEPT";

  ReadCallInfo();
  EXPECT_EQ(Door.CallInfoLine32, "KEPT");
  Door.CallInfoLine32 = "";
  Door.MinutesRemaining = 40;
  Door.MinutesUsed = 5;
  WriteCallInfo();

  EXPECT_EQ(Door.NodeNumber, 1);
  EXPECT_EQ(Door.DteRate, "");
  EXPECT_EQ(Door.ErrorCorrecting, 0);
  EXPECT_EQ(ReadFile("CALLINFO.BBS"), CrLf(lines));
}

TEST_F(CallInfoTest, OptionalLinesKeepEarlierValuesWhenEmpty) {
  GiveCallInfo({{31, ""}, {33, "V.42"}, {35, "0"}});
  Door.DteRate = "57600";

  ReadCallInfo();

  ExpectFields({{"DteRate", Door.DteRate, "57600"},
                {"ErrorCorrecting", Door.ErrorCorrecting, 0},
                {"NodeNumber", Door.NodeNumber, 1}});
}

// The colour word is trimmed first, then compared case-sensitively, so "Color" means no colour.
TEST_F(CallInfoTest, ColourWordIsComparedExactlyAfterTrimming) {
  struct Case {
    const char* line6;
    int colorMode;
  } cases[] = {{"COLOR", -1}, {"  COLOR ", -1}, {"Color", 0}, {"MONO", 0}};
  for (const Case& c : cases) {
    GiveCallInfo({{6, c.line6}});
    ReadCallInfo();
    EXPECT_EQ(Door.ColorMode, c.colorMode) << c.line6;
  }
}

TEST_F(CallInfoTest, MixedLineEndsReadTheSame) {
  std::string bytes;
  for (const std::string& text : CallInfoSample())
    bytes += text + (text.size() % 2 ? "\n" : "\r\n");
  GiveDropFile("callinfo.bbs", bytes);
  // The path names the file in upper case while the file on disk is lower case, and the read is
  // expected to succeed anyway.
  Door.DropFilePath = Folder() + "/CALLINFO.BBS";

  ReadCallInfo();

  EXPECT_EQ(Door.UserName, "JOHN DOE");
  EXPECT_EQ(Door.CallInfoLine36, "X");
}

TEST_F(CallInfoTest, NumbersTooLargeReadAsTheLargestAndGoBackAsWritten) {
  GiveCallInfo({{4, "3000000000"}});
  ReadCallInfo();
  EXPECT_EQ(Door.SecurityLevel, 2147483647);
  Door.MinutesRemaining = 40;
  WriteCallInfo();
  EXPECT_EQ(SplitLines(ReadFile("CALLINFO.BBS")).at(3), "3000000000");

  GiveCallInfo({{9, "32768"}});
  ReadCallInfo();
  EXPECT_EQ(Door.MinutesUsed, 32767);
}

}  // namespace
}  // namespace gatepost::testing
