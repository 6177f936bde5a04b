/*
 * Tests ReadChainTxt, which fills the door record from a CHAIN.TXT drop file. BoardLines gives a
 * 30-line board sample. GiveChainTxt replaces chosen lines, numbered from 1, and writes the file
 * with CR LF ends. The tests cover how each line maps to a field, the seconds-to-minutes and
 * colour conversions, the rules that make a call local, short or empty files, numbers clamped to
 * the 16-bit limit, and a missing file raised through the error trap.
 */
#include <string>
#include <vector>

#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

std::vector<std::string> BoardLines() {
  return {"7",          "SPARKY",   "JOHN DOE ", "",           "33",         "M",
          "0",          "01/15/94", "80",        "24",         "100",        "0",
          "0",          "1",        "1",         "2700",       "C:\\GFILES", "C:\\DATA",
          "940115.LOG", "14400",    "2",         "LAGOON BBS", "THE SYSOP",  "50400",
          "125",        "1024",     "12",        "2048",       "34",         "8N1"};
}

class ChainTxtTest : public TextDropFileTest {
 protected:
  void GiveChainTxt(const LineChanges& changes = {}) {
    GiveDropFile("CHAIN.TXT", CrLf(WithLines(BoardLines(), changes)));
  }
};

TEST_F(ChainTxtTest, ReadsTheBoardsLinesWithSecondsAsMinutes) {
  GiveChainTxt();

  ReadChainTxt();

  // 2700 seconds left become 45 minutes, and 125 seconds used become 2 minutes, so the division
  // drops the remainder. The trailing blank of the user name is trimmed. The file has no time of
  // call or node line: TimeOfCall stays empty and NodeNumber is 1.
  ExpectFields({
      {"DropFileType", Door.DropFileType, 5},
      {"UserRecord", Door.UserRecord, 7},
      {"SysopAlias", Door.SysopAlias, "SPARKY"},
      {"UserName", Door.UserName, "JOHN DOE"},
      {"LastDateCalled", Door.LastDateCalled, "01/15/94"},
      {"PageLength", Door.PageLength, 24},
      {"SecurityLevel", Door.SecurityLevel, 100},
      {"ColorMode", Door.ColorMode, -1},
      {"MinutesLeft", Door.MinutesLeft, 45},
      {"BaudLine", Door.BaudLine, "14400"},
      {"BaudRate", Door.BaudRate, "14400"},
      {"ComPort", Door.ComPort, 2},
      {"BbsNameDrop", Door.BbsNameDrop, "LAGOON BBS"},
      {"TimeOfCallSeconds", Door.TimeOfCallSeconds, 50400},
      {"MinutesUsed", Door.MinutesUsed, 2},
      {"TotalKUploaded", Door.TotalKUploaded, 1024},
      {"TotalUploads", Door.TotalUploads, 12},
      {"TotalKDownloaded", Door.TotalKDownloaded, 2048},
      {"TotalDownloads", Door.TotalDownloads, 34},
      {"DataBitsText", Door.DataBitsText, "8N1"},
      {"ScreenOn", Door.ScreenOn, -1},
      {"NodeNumber", Door.NodeNumber, 1},
      {"TimeOfCall", Door.TimeOfCall, ""},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 0},
  });
}

TEST_F(ChainTxtTest, SecondsRateAndColourLines) {
  struct Case {
    const char* line14;
    const char* line16;
    const char* line20;
    int colorMode;
    int minutesLeft;
    const char* baudRate;
  } cases[] = {
      {"1", "3599", "2400", -1, 59, "2400"},
      {"0", "3600", " 2400 ", 0, 60, "2400"},
      {"01", "0", "LOCAL KB", -1, 0, "LOCAL"},
      {"", "", "KB", 0, 0, "LOCAL"},
  };
  for (const Case& c : cases) {
    // Resetting between cases keeps fields from the previous row out of this row's check.
    ResetDoorRecord();
    GiveChainTxt({{14, c.line14}, {16, c.line16}, {20, c.line20}});
    ReadChainTxt();
    EXPECT_EQ(Door.ColorMode, c.colorMode) << c.line14;
    EXPECT_EQ(Door.MinutesLeft, c.minutesLeft) << c.line16;
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.line20;
  }
}

// The file is named in lower case while DropFilePath names it in upper case, so the reader must
// find it either way. The 29 lines stop just before the data-bits line, which reads as empty
// without an error.
TEST_F(ChainTxtTest, ShortAndEmptyFilesLeaveTheMissingFieldsEmpty) {
  std::vector<std::string> lines = BoardLines();
  lines.resize(29);
  GiveDropFile("chain.txt", CrLf(lines));
  Door.DropFilePath = Folder() + "/CHAIN.TXT";
  ReadChainTxt();
  EXPECT_EQ(Door.TotalDownloads, 34);
  EXPECT_EQ(Door.DataBitsText, "");

  ResetDoorRecord();
  GiveDropFile("CHAIN.TXT", "");
  ReadChainTxt();
  // An empty file leaves every field empty or zero, but NodeNumber still reads 1.
  ExpectFields({{"UserName", Door.UserName, ""},
                {"MinutesLeft", Door.MinutesLeft, 0},
                {"BaudRate", Door.BaudRate, ""},
                {"NodeNumber", Door.NodeNumber, 1}});
}

// 2000000000 seconds divided by 60 is still far above 32767, so MinutesLeft is clamped. The record
// number line is clamped the same way.
TEST_F(ChainTxtTest, NumbersTooLargeReadAsTheLargest) {
  GiveChainTxt({{16, "2000000000"}, {1, "70000"}});
  ReadChainTxt();
  EXPECT_EQ(Door.MinutesLeft, 32767);
  EXPECT_EQ(Door.UserRecord, 32767);
}

// A board's timed event runs the door as a local call and still writes a rate on line 20.
TEST_F(ChainTxtTest, ALocalMarkerOnLine15MakesTheCallLocalWhateverTheRate) {
  struct Case {
    const char* line15;
    const char* line20;
    const char* baudRate;
  } cases[] = {
      {"0", "38400", "LOCAL"}, {" 0 ", "38400", "LOCAL"}, {"1", "38400", "38400"},
      {"", "38400", "38400"},  {"1", "KB", "LOCAL"},
  };
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveChainTxt({{15, c.line15}, {20, c.line20}});
    ReadChainTxt();
    EXPECT_EQ(Door.BaudRate, c.baudRate) << "'" << c.line15 << "' " << c.line20;
  }
}

TEST_F(ChainTxtTest, BadFilesEndInTheErrorTrap) {
  Door.DropFilePath = Folder() + "/NOCHAIN.TXT";
  // A missing file reaches the error trap with kFileNotFound instead of leaving the door record
  // half filled.
  EXPECT_EQ(TrappedError(ReadChainTxt), kFileNotFound);
}

}  // namespace
}  // namespace gatepost::testing
