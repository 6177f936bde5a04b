// The write-back happens in the folder the drop file was found in at start-up, never through a
// link: what the folder's owner renames or links during the call cannot send it elsewhere.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "door/replace_file.h"
#include "dropfiles/write_back.h"
#include "tests/dropfiles/text_drop_file_fixture.h"

namespace gatepost::testing {
namespace {

class WriteBackFolderTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    ASSERT_EQ(::mkdir("NODE1", 0755), 0);
    ASSERT_EQ(::mkdir("ELSEWHERE", 0755), 0);
    WriteFile("NODE1/DOOR.SYS", "the board's\r\n");
    WriteFile("ELSEWHERE/secret", "not the door's\n");
    path_ = Folder() + "/NODE1/DOOR.SYS";
    PrepareWriteBack(path_);
  }

  const std::string& DropFile() const { return path_; }

 private:
  std::string path_;
};

int ErrorOfWriteBack(const std::string& path) {
  try {
    ReplaceDropFile(path, "written back\r\n");
  } catch (const RuntimeError& error) {
    return error.Number;
  }
  return 0;
}

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What took the drop file's name during the call is left as it was, and nothing is written.
TEST_F(WriteBackFolderTest, ANameThatBecameALinkOrNoFileIsRefused) {
  struct Case {
    const char* name;
    void (*plant)();
    bool link;
  } cases[] = {
      {"a link to a file elsewhere",
       [] { ASSERT_EQ(::symlink("../ELSEWHERE/secret", "NODE1/DOOR.SYS"), 0); }, true},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("NODE1/DOOR.SYS", 0644), 0); }, false},
      {"a folder", [] { ASSERT_EQ(::mkdir("NODE1/DOOR.SYS", 0755), 0); }, false},
  };
  for (const Case& c : cases) {
    std::remove("NODE1/DOOR.SYS");
    ::rmdir("NODE1/DOOR.SYS");
    c.plant();
    EXPECT_EQ(ErrorOfWriteBack(DropFile()), kPathFileAccessError) << c.name;
    EXPECT_EQ(IsLink("NODE1/DOOR.SYS"), c.link) << c.name;
    EXPECT_EQ(ReadFile("ELSEWHERE/secret"), "not the door's\n") << c.name;
  }
}

// The folder renamed and a link to another put in its place: the file is written in the folder
// of the start-up, under its new name, and the other folder is not touched.
TEST_F(WriteBackFolderTest, AFolderSwappedForALinkIsNotFollowed) {
  ASSERT_EQ(::rename("NODE1", "NODE1.MOVED"), 0);
  ASSERT_EQ(::symlink("ELSEWHERE", "NODE1"), 0);
  EXPECT_EQ(ErrorOfWriteBack(DropFile()), 0);
  EXPECT_EQ(ReadFile("NODE1.MOVED/DOOR.SYS"), "written back\r\n");
  EXPECT_FALSE(IsLink("NODE1.MOVED/DOOR.SYS"));
  struct stat info {};
  EXPECT_NE(::lstat("ELSEWHERE/DOOR.SYS", &info), 0);
}

// The drop file removed during the call: it is written again where it was.
TEST_F(WriteBackFolderTest, ARemovedDropFileIsWrittenAgain) {
  ASSERT_EQ(std::remove("NODE1/DOOR.SYS"), 0);
  EXPECT_EQ(ErrorOfWriteBack(DropFile()), 0);
  EXPECT_EQ(ReadFile("NODE1/DOOR.SYS"), "written back\r\n");
}

}  // namespace
}  // namespace gatepost::testing
