/*
 * Tests USERINFO.DAT, which is read after DOOR.SYS and replaces the DOOR.SYS values it names. At
 * exit the write-back goes to DOOR.SYS, and USERINFO.DAT changes only when WriteUserInfo is
 * called. GiveFiles reads both files in that order, which leaves DropFilePath on USERINFO.DAT.
 * WriteDoorSysBeside points DropFilePath at DOOR.SYS for the write and restores it afterwards.
 */
#include <string>
#include <vector>

#include "tests/dropfiles/text_drop_file_fixture.h"

namespace gatepost::testing {
namespace {

std::vector<std::string> DoorSysLines() {
  std::vector<std::string> lines = {"COM1:", "2400", "8", "1", "2400",
                                    "Y",     "N",    "N", "N", "JOHN DOE"};
  lines.resize(52, "0");
  lines[16] = "01-14-94";
  lines[18] = "45";
  lines[19] = "GR";
  lines[35] = "BOARDALIAS";
  lines[37] = "N";
  lines[43] = "13:00";
  return lines;
}

std::vector<std::string> UserInfoLines() {
  return {"JANE ROE", "9600", "N", "Y", "Y",      "14:00 extra", "0",    "20",   "X",       "3",
          "4",        "Z",    "5", "C", "ALIAS2", "N",           "1000", "2000", "01/12/94"};
}

// The board's two files; DropFilePath as the start-up leaves it after reading both.
class UserInfoTest : public TextDropFileTest {
 protected:
  void GiveFiles(const std::vector<std::string>& userInfo = UserInfoLines()) {
    GiveDropFile("DOOR.SYS", CrLf(DoorSysLines()));
    ReadDoorSys();
    GiveDropFile("USERINFO.DAT", CrLf(userInfo));
    ReadUserInfo();
  }

  // The exit's write-back for this kind: DOOR.SYS beside, USERINFO.DAT left alone.
  void WriteDoorSysBeside() {
    std::string saved = Door.DropFilePath;
    Door.DropFilePath = Folder() + "/DOOR.SYS";
    WriteDoorSys();
    Door.DropFilePath = saved;
  }
};

TEST_F(UserInfoTest, OverridesTheDoorSysValuesItNames) {
  GiveFiles();

  ExpectFields({
      {"DropFileType", Door.DropFileType, 8},
      {"UserName", Door.UserName, "JANE ROE"},
      {"BaudRate", Door.BaudRate, "9600"},
      {"CallInfoLine27", Door.CallInfoLine27, "N"},
      {"AnsiNgFlag", Door.AnsiNgFlag, "Y"},
      {"ErrorCorrecting", Door.ErrorCorrecting, 1},
      {"TimeOfCallText", Door.TimeOfCallText, "14:00 extra"},
      {"TimeOfCall", Door.TimeOfCall, "14:00"},
      {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 840},
      {"CallInfoLine10", Door.CallInfoLine10, "0"},
      {"MinutesLeft", Door.MinutesLeft, 20},
      {"UserInfoLine9", Door.UserInfoLine9, "X"},
      {"UsersSysField226", Door.UsersSysField226, 3},
      {"UserInfoLine11", Door.UserInfoLine11, 4},
      {"UserInfoLine12", Door.UserInfoLine12, "Z"},
      {"UserInfoLine13", Door.UserInfoLine13, 5},
      {"CallInfoLine36", Door.CallInfoLine36, "C"},
      {"SysopAlias", Door.SysopAlias, "ALIAS2"},
      {"UserInfoLine16", Door.UserInfoLine16, "N"},
      {"UserInfoLine17", Door.UserInfoLine17, 1000},
      {"UserInfoLine18", Door.UserInfoLine18, 2000},
      {"LastNewFilesScan", Door.LastNewFilesScan, "01/12/94"},
      // DOOR.SYS values USERINFO.DAT does not name stay
      {"ComPort", Door.ComPort, 1},
      {"ColorMode", Door.ColorMode, -1},
      {"LastDateCalled", Door.LastDateCalled, "01-14-94"},
  });
}

// The board gets its DOOR.SYS back with the time the caller has left of the USERINFO.DAT's
// minutes; the other values USERINFO.DAT gave are the door's to use, not changes to the call.
TEST_F(UserInfoTest, DoorSysBesideCarriesTheTimeLeftAndUserInfoStaysAsItWas) {
  GiveFiles();
  std::string userInfo = ReadFile("USERINFO.DAT");
  Door.MinutesRemaining = 12;

  WriteDoorSysBeside();

  std::vector<std::string> expected = DoorSysLines();
  expected[17] = "720";
  expected[18] = "12";
  EXPECT_EQ(ReadFile("DOOR.SYS"), CrLf(expected));
  EXPECT_EQ(ReadFile("USERINFO.DAT"), userInfo);
}

TEST_F(UserInfoTest, WritesItsOwnLinesWhenAsked) {
  GiveFiles();
  Door.MinutesRemaining = 15;
  Door.UserInfoLine16 = "Y";  // the caller was logged off

  WriteUserInfo();

  std::vector<std::string> expected = UserInfoLines();
  expected[7] = "15";
  expected[15] = "Y";
  EXPECT_EQ(ReadFile("USERINFO.DAT"), CrLf(expected));
}

// With only 18 lines given, the nineteenth reads as empty and the writer leaves it out, so the
// output matches the input line for line.
TEST_F(UserInfoTest, NineteenthLineIsWrittenOnlyWhenItHoldsSomething) {
  std::vector<std::string> lines = UserInfoLines();
  lines.resize(18);
  GiveFiles(lines);
  Door.MinutesRemaining = 20;

  WriteUserInfo();

  EXPECT_EQ(ReadFile("USERINFO.DAT"), CrLf(lines));
}

// Lines missing from USERINFO.DAT do not keep the DOOR.SYS values: MinutesLeft, ErrorCorrecting
// and SysopAlias become zero or empty.
TEST_F(UserInfoTest, ShortFileOverridesWithEmptyValues) {
  GiveFiles({"JANE ROE", "9600", "N"});

  EXPECT_EQ(Door.MinutesLeft, 0);
  EXPECT_EQ(Door.ErrorCorrecting, 0);
  EXPECT_EQ(Door.SysopAlias, "");
}

TEST_F(UserInfoTest, BlanksAreTrimmedAndLfEndsRead) {
  GiveDropFile("door.sys", CrLf(DoorSysLines()));
  Door.DropFilePath = Folder() + "/DOOR.SYS";
  ReadDoorSys();
  GiveDropFile("userinfo.dat", "  JANE ROE  \n9600\nN\nY\n Y \n");
  Door.DropFilePath = Folder() + "/USERINFO.DAT";
  ReadUserInfo();

  EXPECT_EQ(Door.UserName, "JANE ROE");
  EXPECT_EQ(Door.ErrorCorrecting, 1);
}

// A line-17 value past the int range reads as 2147483647, yet the write-back keeps the original
// digits.
TEST_F(UserInfoTest, NumbersTooLargeReadAsTheLargestAndGoBackAsWritten) {
  std::vector<std::string> lines = UserInfoLines();
  lines[16] = "3000000000";
  GiveFiles(lines);
  EXPECT_EQ(Door.UserInfoLine17, 2147483647);

  Door.MinutesRemaining = 15;
  WriteUserInfo();
  EXPECT_EQ(SplitLines(ReadFile("USERINFO.DAT")).at(16), "3000000000");
}

}  // namespace
}  // namespace gatepost::testing
