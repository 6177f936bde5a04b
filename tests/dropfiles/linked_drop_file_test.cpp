// Sysops point a door at the board's node folder through a symbolic link. The write-back must
// reach the board's file, not put a file of its own in place of the link.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/binary_fixtures.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

class LinkedDropFileTest : public TextDropFileTest {
 protected:
  void SetUp() override {
    TextDropFileTest::SetUp();
    ASSERT_EQ(::mkdir("NODE1", 0755), 0);
    ASSERT_EQ(::mkdir("DOOR", 0755), 0);
  }

  // The board's file in NODE1, and the name in DOOR the door is given: a link to it.
  void GiveLinkedFile(const std::string& name, const std::string& bytes) {
    WriteFile("NODE1/" + name, bytes);
    ASSERT_EQ(::symlink(("../NODE1/" + name).c_str(), ("DOOR/" + name).c_str()), 0);
    Door.DropFilePath = Folder() + "/DOOR/" + name;
  }

  static bool IsLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  }
};

TEST_F(LinkedDropFileTest, TextWriteBackReachesTheBoardsFileThroughTheLink) {
  struct Case {
    const char* name;
    void (*reader)();
    void (*writer)();
    std::size_t minutesLine;  // 0-based
  } cases[] = {
      {"DOOR.SYS", ReadDoorSys, WriteDoorSys, 18},
      {"CALLINFO.BBS", ReadCallInfo, WriteCallInfo, 4},
  };
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveLinkedFile(c.name,
                   CrLf(std::string(c.name) == "DOOR.SYS" ? DoorSysSample() : CallInfoSample()));
    c.reader();
    Door.MinutesRemaining = 17;

    c.writer();

    EXPECT_TRUE(IsLink("DOOR/" + std::string(c.name))) << c.name;
    EXPECT_EQ(SplitLines(ReadFile("NODE1/" + std::string(c.name))).at(c.minutesLine), "17")
        << c.name;
  }
}

TEST_F(LinkedDropFileTest, BinaryWriteBackReachesTheBoardsFilesThroughTheLinks) {
  ::unsetenv("PCBDAT");
  PcbSysFields pcb;
  pcb.userRecord = 1;
  WriteFile("NODE1/PCBOARD.DAT", PcboardDatText(Folder() + "/USERS", Folder() + "/CALLER"));
  WriteFile("USERS", UsersFileRecordBytes(UsersFileFields{}));
  GiveLinkedFile("PCBOARD.SYS", PcboardSysBytes(pcb));
  ASSERT_EQ(::symlink("../NODE1/PCBOARD.DAT", "DOOR/PCBOARD.DAT"), 0);
  GiveLinkedFile("USERS.SYS", UsersSysBytes(UsersSysFields{}));

  ReadUsersSys();
  Door.MinutesRemaining = 0x0102;
  Door.SecurityLevel = 0x0304;
  WriteUsersSys();

  EXPECT_TRUE(IsLink("DOOR/PCBOARD.SYS"));
  EXPECT_TRUE(IsLink("DOOR/USERS.SYS"));
  EXPECT_EQ(ReadFile("NODE1/PCBOARD.SYS").substr(109, 2), "\x02\x01");
  EXPECT_EQ(ReadFile("NODE1/USERS.SYS").substr(145, 2), "\x04\x03");
}

}  // namespace
}  // namespace gatepost::testing
