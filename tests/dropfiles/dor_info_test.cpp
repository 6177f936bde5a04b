#include <string>
#include <vector>

#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

std::vector<std::string> BoardLines() {
  return {"LAGOON BBS ",
          "SYSOP",
          "JONES",
          "COM2",
          "9600 BAUD,N,8,1",
          "0",
          "JOHN",
          "DOE",
          "SPRINGFIELD, IL",
          "1",
          "30",
          "25",
          "ALIAS"};
}

class DorInfoTest : public TextDropFileTest {
 protected:
  void GiveDorInfo(const LineChanges& changes = {}, const std::string& name = "DORINFO1.DEF") {
    GiveDropFile(name, CrLf(WithLines(BoardLines(), changes)));
  }
};

TEST_F(DorInfoTest, ReadsTheBoardsLinesAndTheNodeFromTheName) {
  GiveDorInfo();

  ReadDorInfo();

  ExpectFields({
      {"DropFileType", Door.DropFileType, 6},
      {"BbsNameDrop", Door.BbsNameDrop, "LAGOON BBS "},
      {"SysopFirstNameDrop", Door.SysopFirstNameDrop, "SYSOP"},
      {"SysopLastNameDrop", Door.SysopLastNameDrop, "JONES"},
      {"ComPortText", Door.ComPortText, "COM2"},
      {"ComPort", Door.ComPort, 2},
      {"BaudLine", Door.BaudLine, "9600 BAUD,N,8,1"},
      {"BaudRate", Door.BaudRate, "9600"},
      {"DteRate", Door.DteRate, "9600"},
      {"RecordLockingText", Door.RecordLockingText, "0"},
      {"FirstName", Door.FirstName, "JOHN"},
      {"LastName", Door.LastName, "DOE"},
      {"UserName", Door.UserName, "JOHN DOE"},
      {"CityState", Door.CityState, "SPRINGFIELD, IL"},
      {"GraphicsText", Door.GraphicsText, "1"},
      {"ColorMode", Door.ColorMode, -1},
      {"SecurityLevel", Door.SecurityLevel, 30},
      {"MinutesLeft", Door.MinutesLeft, 25},
      {"DorInfoLine13", Door.DorInfoLine13, "ALIAS"},
      {"NodeNumber", Door.NodeNumber, 1},
      {"ScreenOn", Door.ScreenOn, -1},
      {"TimeOfCall", Door.TimeOfCall, "14:05"},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 845},
      {"TimesOn", Door.TimesOn, 1},
      {"LastDateCalled", Door.LastDateCalled, "01-01-80"},
  });
}

TEST_F(DorInfoTest, WritesBackTheRemainingMinutesInTheBoardsForm) {
  struct Case {
    const char* line12;
    const char* written;
  } cases[] = {{"25", "20"}, {" 25", " 20"}, {"25 ", "20 "}};
  for (const Case& c : cases) {
    GiveDorInfo({{12, c.line12}});
    ReadDorInfo();
    Door.MinutesRemaining = 20;

    WriteDorInfo();

    std::vector<std::string> expected = BoardLines();
    expected[11] = c.written;
    EXPECT_EQ(ReadFile("DORINFO1.DEF"), CrLf(expected)) << c.line12;
  }
}

TEST_F(DorInfoTest, NodeComesFromTheFileName) {
  struct Case {
    const char* name;
    int node;
  } cases[] = {{"DORINFO3.DEF", 3}, {"dorinfo2.def", 2}, {"DORINFO.DEF", 1}, {"DORINFOA.DEF", 1}};
  for (const Case& c : cases) {
    GiveDorInfo({}, c.name);
    ReadDorInfo();
    EXPECT_EQ(Door.NodeNumber, c.node) << c.name;
  }
}

TEST_F(DorInfoTest, PortAndRateLinesDecideTheCall) {
  struct Case {
    const char* line4;
    const char* line5;
    int port;
    const char* baudRate;
  } cases[] = {
      {"COM2", "9600 BAUD,N,8,1", 2, "9600"},   {"COM4", "2400 BAUD", 4, "2400"},
      {"COM0", "9600 BAUD,N,8,1", 0, "LOCAL"},  {"COM2 ", "9600 BAUD,N,8,1", 2, "9600"},
      {"COM5", "9600 BAUD,N,8,1", 5, "9600"},   {"COM1", "57600", 1, "57600"},
      {"TELNET", "9600 BAUD,N,8,1", 1, "9600"}, {"", "0 BAUD,N,8,1", 0, "LOCAL"},
  };
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveDorInfo({{4, c.line4}, {5, c.line5}});
    ReadDorInfo();
    EXPECT_EQ(Door.ComPort, c.port) << c.line4;
    EXPECT_EQ(Door.BaudRate, c.baudRate) << c.line4 << c.line5;
    EXPECT_EQ(Door.DteRate, c.baudRate) << c.line4 << c.line5;
  }
}

TEST_F(DorInfoTest, LocalCallGoesBackAsCom0) {
  GiveDorInfo({{4, "COM0"}});
  ReadDorInfo();
  Door.LocalMode = 1;  // the start-up's decision on BaudRate LOCAL

  WriteDorInfo();

  EXPECT_EQ(SplitLines(ReadFile("DORINFO1.DEF")).at(3), "COM0");
}

TEST_F(DorInfoTest, ColourLine) {
  struct Case {
    const char* line10;
    int colorMode;
  } cases[] = {{"0", 0}, {"  0", 0}, {"1", -1}, {"2", -1}, {"", -1}};
  for (const Case& c : cases) {
    GiveDorInfo({{10, c.line10}});
    ReadDorInfo();
    EXPECT_EQ(Door.ColorMode, c.colorMode) << '"' << c.line10 << '"';
  }
}

TEST_F(DorInfoTest, TheFileGoesBackWithTheLinesTheBoardWrote) {
  struct Case {
    int lineCount;
    const char* line13;
    std::size_t written;
  } cases[] = {{12, "", 12}, {13, "ALIAS", 13}, {13, "", 13}};
  for (const Case& c : cases) {
    ResetDoorRecord();
    std::vector<std::string> lines = BoardLines();
    lines[12] = c.line13;
    lines.resize(c.lineCount);
    GiveDropFile("DORINFO1.DEF", CrLf(lines));
    ReadDorInfo();
    WriteDorInfo();
    EXPECT_EQ(SplitLines(ReadFile("DORINFO1.DEF")).size(), c.written) << c.lineCount;
  }
}

TEST_F(DorInfoTest, ShortFileReadsMissingLinesAsEmptyAndLfEndsWork) {
  GiveDropFile("DORINFO1.DEF", "BBS\nSYSOP\nJONES\nCOM1\n2400 BAUD\n");

  ReadDorInfo();

  ExpectFields({{"BaudRate", Door.BaudRate, "2400"},
                {"UserName", Door.UserName, ""},
                {"SecurityLevel", Door.SecurityLevel, 0},
                {"ColorMode", Door.ColorMode, -1}});
}

TEST_F(DorInfoTest, NumbersGoBackWithoutAnAddedBlank) {
  GiveDorInfo({{11, "-5"}});
  ReadDorInfo();
  Door.MinutesRemaining = 0;

  WriteDorInfo();

  std::vector<std::string> written = SplitLines(ReadFile("DORINFO1.DEF"));
  // A negative number stays as "-5". The 0 minutes go back as "0", with no blank before it.
  EXPECT_EQ(written.at(10), "-5");
  EXPECT_EQ(written.at(11), "0");
}

TEST_F(DorInfoTest, NumbersTooLargeReadAsTheLargest) {
  GiveDorInfo({{12, "99999"}});
  ReadDorInfo();
  // 99999 is past the 16-bit limit, so it reads as 32767.
  EXPECT_EQ(Door.MinutesLeft, 32767);
}

TEST_F(DorInfoTest, OneWordAndRepeatedNamesShowTheNameOnce) {
  struct Case {
    const char* first;
    const char* last;
    const char* userName;
  } cases[] = {
      {"QUIZADA", "", "QUIZADA"},
      {"QUIZADA", "QUIZADA", "QUIZADA"},
      {"ADA", "LOVELACE", "ADA LOVELACE"},
      {"ADA", "ADAMS", "ADA ADAMS"},
  };
  // An empty last name, or one equal to the first name, leaves a one-word user name. A last name
  // that only begins with the first name is still added.
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveDorInfo({{7, c.first}, {8, c.last}});
    ReadDorInfo();
    EXPECT_EQ(Door.UserName, c.userName) << c.first << "/" << c.last;
    EXPECT_EQ(Door.FirstName, c.first);
  }
}

}  // namespace
}  // namespace gatepost::testing
