#include <string>
#include <vector>

#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

std::vector<std::string> BoardLines() {
  return {"7",     "JOHN DOE",     "SECRET",      "50",       " N ",        "Y",
          "45",    "217-555-0100", "SPRINGFIELD", "04/01/70", "2",          "1",
          "14400", "38400",        "N",           "Y",        "LAGOON BBS", "MARY SMITH"};
}

class TriBbsTest : public TextDropFileTest {
 protected:
  void GiveTriBbs(const LineChanges& changes = {}) {
    GiveDropFile("TRIBBS.SYS", CrLf(WithLines(BoardLines(), changes)));
  }
};

TEST_F(TriBbsTest, ReadsTheBoardsLinesAndItsSysop) {
  Door.SysopName = "CONFIG SYSOP";
  GiveTriBbs();

  ReadTriBbs();

  ExpectFields({
      {"DropFileType", Door.DropFileType, 10},
      {"UserRecord", Door.UserRecord, 7},
      {"UserName", Door.UserName, "JOHN DOE"},
      {"FirstName", Door.FirstName, "JOHN"},
      {"Password", Door.Password, "SECRET"},
      {"SecurityLevel", Door.SecurityLevel, 50},
      {"ExpertMode", Door.ExpertMode, "N"},
      {"AnsiMode", Door.AnsiMode, -1},
      {"ColorMode", Door.ColorMode, 0},
      {"MinutesLeft", Door.MinutesLeft, 45},
      {"HomePhone", Door.HomePhone, "217-555-0100"},
      {"CityState", Door.CityState, "SPRINGFIELD"},
      {"BirthDate", Door.BirthDate, "04/01/70"},
      {"NodeNumber", Door.NodeNumber, 2},
      {"ComPort", Door.ComPort, 1},
      {"BaudRate", Door.BaudRate, "14400"},
      {"DteRate", Door.DteRate, "38400"},
      {"TriBbsLine15", Door.TriBbsLine15, "N"},
      {"ErrorCorrecting", Door.ErrorCorrecting, -1},
      {"BbsNameDrop", Door.BbsNameDrop, "LAGOON BBS"},
      {"SysopName", Door.SysopName, "MARY SMITH"},
      {"SysopFirstName", Door.SysopFirstName, "MARY"},
      {"SysopLastName", Door.SysopLastName, "SMITH"},
      {"ScreenOn", Door.ScreenOn, -1},
      {"TimeOfCall", Door.TimeOfCall, "14:05"},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 845},
      {"TimesOn", Door.TimesOn, 1},
      {"LastDateCalled", Door.LastDateCalled, "01-01-80"},
  });
}

TEST_F(TriBbsTest, WritesBackTheCallersTime) {
  GiveTriBbs();
  ReadTriBbs();
  Door.MinutesRemaining = 30;

  WriteTriBbs();

  std::vector<std::string> expected = BoardLines();
  expected[6] = "30";
  EXPECT_EQ(ReadFile("TRIBBS.SYS"), CrLf(expected));
}

TEST_F(TriBbsTest, ZeroRatesMarkALocalCall) {
  struct Case {
    const char* line13;
    const char* line14;
    const char* baudRate;
    const char* dteRate;
  } cases[] = {
      {"0", "0", "LOCAL", "LOCAL"},
      {"2400", "0", "2400", "2400"},
      {"2400", "38400", "2400", "38400"},
  };
  for (const Case& c : cases) {
    GiveTriBbs({{13, c.line13}, {14, c.line14}});
    ReadTriBbs();
    WriteTriBbs();
    std::vector<std::string> written = SplitLines(ReadFile("TRIBBS.SYS"));
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.line13 << "/" << c.line14;
    EXPECT_EQ(Door.DteRate, c.dteRate) << c.line13 << "/" << c.line14;
    EXPECT_EQ(written.at(12), c.line13) << c.line13 << "/" << c.line14;
    EXPECT_EQ(written.at(13), c.line14) << c.line13 << "/" << c.line14;
  }
}

TEST_F(TriBbsTest, AnsiAndErrorCorrectionFlags) {
  GiveTriBbs({{6, "N"}, {16, " Y "}});
  ReadTriBbs();
  EXPECT_EQ(Door.AnsiMode, 0);
  EXPECT_EQ(Door.ErrorCorrecting, -1);
  Door.AnsiMode = -1;  // the terminal answered the ANSI probe: the board's flag stays

  // The written flags are the board's texts, blanks included, rather than values rebuilt from
  // AnsiMode or ErrorCorrecting.
  WriteTriBbs();

  std::vector<std::string> written = SplitLines(ReadFile("TRIBBS.SYS"));
  EXPECT_EQ(written.at(5), "N");
  EXPECT_EQ(written.at(15), " Y ");
}

TEST_F(TriBbsTest, AOneWordNameIsTheFirstNameAndAOneWordSysopReplacesOnlyTheWholeName) {
  Door.SysopFirstName = "CONFIG";
  Door.SysopLastName = "SYSOP";
  GiveTriBbs({{2, "JOHN"}, {18, " MARY "}});

  ReadTriBbs();

  ExpectFields({{"FirstName", Door.FirstName, "JOHN"},
                {"SysopName", Door.SysopName, "MARY"},
                {"SysopFirstName", Door.SysopFirstName, "CONFIG"},
                {"SysopLastName", Door.SysopLastName, "SYSOP"}});
}

// 40000 is past the 16-bit range, so MinutesLeft reads as 32767.
TEST_F(TriBbsTest, NumbersTooLargeReadAsTheLargest) {
  GiveTriBbs({{7, "40000"}});
  ReadTriBbs();
  EXPECT_EQ(Door.MinutesLeft, 32767);
}

}  // namespace
}  // namespace gatepost::testing
