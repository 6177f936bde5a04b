#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "door/seat/run_folder.h"

namespace gatepost::testing {
namespace {

class RunFolderChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gatepost-run-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    parent_ = pattern;
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + parent_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string parent_;
};

TEST_F(RunFolderChecks, AMissingFolderIsMadeForItsOwnerAlone) {
  const std::string folder = parent_ + "/run";
  EXPECT_EQ(PrepareRunFolder(folder, ::geteuid()), "");
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(PrepareRunFolder(folder, ::geteuid()), "");
}

TEST_F(RunFolderChecks, AFolderOthersMayWriteOrOfAnotherUserIsRefused) {
  struct Case {
    const char* name;
    mode_t mode;
    bool otherOwner;
    bool link;
    const char* why;  // empty: accepted
  } cases[] = {
      {"closed", 0700, false, false, ""},
      {"readable by others", 0755, false, false, ""},
      {"writable by all", 0777, false, false, "others can write to it"},
      {"writable by the group", 0770, false, false, "others can write to it"},
      {"another user's", 0700, true, false, "belongs to user"},
      {"a link to a good folder", 0700, false, true, "not a folder"},
  };
  for (const Case& test : cases) {
    const std::string folder = parent_ + "/" + test.name;
    const std::string made = test.link ? folder + ".target" : folder;
    ASSERT_EQ(::mkdir(made.c_str(), 0700), 0) << test.name;
    ASSERT_EQ(::chmod(made.c_str(), test.mode), 0) << test.name;
    if (test.link) {
      ASSERT_EQ(::symlink(made.c_str(), folder.c_str()), 0) << test.name;
    }
    uid_t owner = ::geteuid();
    if (test.otherOwner) owner = owner + 1;  // the folder is ours: it is another's to this user
    const std::string why = PrepareRunFolder(folder, owner);
    if (*test.why == '\0') {
      EXPECT_EQ(why, "") << test.name;
    } else {
      EXPECT_NE(why.find(test.why), std::string::npos) << test.name << ": " << why;
    }
  }
}

}  // namespace
}  // namespace gatepost::testing
