/*
 * Feeds one-line GTUSER.BBS drop files to ReadGtUser and checks how it cuts the blank-separated
 * line into the door record: security level from the first character, names, paired rates,
 * terminal, date, time limits and call time. GiveGtUser writes the line with a CR LF ending and
 * then sets the COM port and node, so the expected values show the reader leaves those two fields
 * alone. Lines with too few fields and empty files must end in the error trap, not crash.
 */
#include <string>

#include "tests/dropfiles/text_drop_file_fixture.h"

namespace gatepost::testing {
namespace {

// Level, first and last name, phone, rates, terminal, last call, two time limits, and the time
// of call at the end.
constexpr const char* kBoardLine = "A JOHN DOE 5551234 19200,2400 ANSI 01/15/94 60 45 X 13:55";

class GtUserTest : public TextDropFileTest {
 protected:
  void GiveGtUser(const std::string& text) {
    GiveDropFile("GTUSER.BBS", text + "\r\n");
    Door.ComPort = 2;  // the start-up's, from the configuration file
    Door.NodeNumber = 3;
  }
};

TEST_F(GtUserTest, CutsTheLineIntoTheDoorRecord) {
  GiveGtUser(kBoardLine);

  ReadGtUser();

  // TimeOfCallMinutes is 13*60 + 55 = 835, the rate pair 19200,2400 splits at the comma into
  // DteRate and BaudRate, and of the limits 60 and 45 MinutesLeft starts from the smaller.
  ExpectFields({
      {"DropFileType", Door.DropFileType, 9},
      {"SecurityLevel", Door.SecurityLevel, 52},
      {"FirstName", Door.FirstName, "JOHN"},
      {"LastName", Door.LastName, "DOE"},
      {"UserName", Door.UserName, "JOHN DOE"},
      {"DteRate", Door.DteRate, "19200"},
      {"BaudRate", Door.BaudRate, "2400"},
      {"ColorMode", Door.ColorMode, -1},
      {"LastDateCalled", Door.LastDateCalled, "01/15/94"},
      {"TimeOfCall", Door.TimeOfCall, "13:55"},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 835},
      {"MinutesLeft", Door.MinutesLeft, 35},  // 45 less the 10 since 13:55
      {"ScreenOn", Door.ScreenOn, -1},
      {"ComPort", Door.ComPort, 2},
      {"NodeNumber", Door.NodeNumber, 3},
  });
}

TEST_F(GtUserTest, SecurityLevelFromTheFirstCharacter) {
  struct Case {
    char level;
    int securityLevel;
  } cases[] = {{'0', 62}, {'9', 53}, {'A', 52}, {'Z', 27}, {'a', 26}, {'z', 1}, {'#', 63}};
  for (const Case& c : cases) {
    // Only the first character is swapped, so the rest of the sample line still reads.
    GiveGtUser(c.level + std::string(kBoardLine).substr(1));
    ReadGtUser();
    EXPECT_EQ(Door.SecurityLevel, c.securityLevel) << c.level;
  }
}

TEST_F(GtUserTest, NamesRatesAndTerminalFields) {
  struct Case {
    const char* line;
    const char* userName;
    const char* dteRate;
    const char* baudRate;
    int colorMode;
  } cases[] = {
      {"A JOHN ; 5551234 19200,2400 ANSI 01/15/94 60 45 X 13:55", "JOHN", "19200", "2400", -1},
      {"A JOHN DOE 5551234 2400 TTY 01/15/94 60 45 X 13:55", "JOHN DOE", "KEPT", "2400", 0},
      {"A JOHN DOE 5551234 LOCAL ANSI 01/15/94 60 45 X 13:55", "JOHN DOE", "KEPT", "LOCAL", -1},
      {"A JOHN DOE 5551234 38400,LOCAL ansi 01/15/94 60 45 X 13:55", "JOHN DOE", "38400", "LOCAL",
       0},
  };
  // A ';' last name drops out of the user name, and TTY and lower-case ansi both give ColorMode 0,
  // so only ANSI as written turns colour on.
  for (const Case& c : cases) {
    ResetDoorRecord();
    // The KEPT marker shows that a single rate with no comma sets only BaudRate and leaves DteRate
    // as it was.
    Door.DteRate = "KEPT";
    GiveGtUser(c.line);
    ReadGtUser();
    EXPECT_EQ(Door.UserName, c.userName) << c.line;
    EXPECT_EQ(Door.DteRate, c.dteRate) << c.line;
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.line;
    EXPECT_EQ(Door.ColorMode, c.colorMode) << c.line;
  }
}

TEST_F(GtUserTest, DateWithABlankInFrontAndTimeLimits) {
  // Two blanks before the date still count as one separator; the limits 30 and 90 give 30, less
  // the 5 minutes the clock shows since 14:00, so 25.
  GiveGtUser("A JOHN DOE 5551234 2400 ANSI  1/15/94 30 90 X 14:00");

  ReadGtUser();

  EXPECT_EQ(Door.LastDateCalled, "1/15/94");
  EXPECT_EQ(Door.MinutesLeft, 25);
}

TEST_F(GtUserTest, CallBegunBeforeMidnightCountsTheMinutesAcrossIt) {
  // At 00:10 the next day, a call begun at 23:50 has used 20 minutes across midnight, so 45 - 20 =
  // 25 rather than a negative span.
  clock.Set(LocalTime{1994, 1, 16, 0, 10, 0, 0});
  GiveGtUser("A JOHN DOE 5551234 2400 ANSI 01/15/94 60 45 X 23:50");

  ReadGtUser();

  EXPECT_EQ(Door.MinutesLeft, 25);
}

TEST_F(GtUserTest, LinesThatCannotBeCutEndInTheErrorTrap) {
  struct Case {
    const char* what;
    const char* bytes;
    int error;
  } cases[] = {
      {"too few blanks", "A JOHN DOE 13:55\r\n", kIllegalFunctionCall},
      {"one blank short", "A JOHN DOE 5551234 2400 ANSI 01/15/94 60 45\r\n", kIllegalFunctionCall},
      {"blank line", "    \r\n", kIllegalFunctionCall},
      {"empty file", "", kInputPastEnd},
  };
  // Short lines give kIllegalFunctionCall, while an empty file has no line at all and gives
  // kInputPastEnd.
  for (const Case& c : cases) {
    GiveDropFile("GTUSER.BBS", c.bytes);
    EXPECT_EQ(TrappedError(ReadGtUser), c.error) << c.what;
  }
}

TEST_F(GtUserTest, LimitsTooLargeGiveTheLargestMinutes) {
  // 99999 does not fit a 16-bit count, so MinutesLeft is held at 32767.
  GiveDropFile("GTUSER.BBS", "A JOHN DOE 5551234 2400 ANSI 01/15/94 99999 99999 X 13:55\r\n");
  ReadGtUser();
  EXPECT_EQ(Door.MinutesLeft, 32767);
}

TEST_F(GtUserTest, LowerCaseNameAndLfEndRead) {
  // The file exists only in lower case and ends with a bare LF while the path names it in
  // capitals; the reader must still find and read it.
  GiveDropFile("gtuser.bbs", std::string(kBoardLine) + "\n");
  Door.DropFilePath = Folder() + "/GTUSER.BBS";

  ReadGtUser();

  EXPECT_EQ(Door.UserName, "JOHN DOE");
  EXPECT_EQ(Door.TimeOfCall, "13:55");
}

}  // namespace
}  // namespace gatepost::testing
