// A door killed at any moment of its write-back leaves the board's file as it was or as the door
// meant it, whole, and whatever temporary file it made is cleared away by the next door that
// starts in that folder.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "door/files.h"
#include "door/replace_file.h"
#include "dropfiles/write_back.h"
#include "tests/support/door_test.h"

namespace gatepost::testing {
namespace {

constexpr int kTrials = 300;

std::string Lines(const std::string& text, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i)
    bytes += text + " " + std::to_string(i) + "\r\n";
  return bytes;
}

class WriteBackKillTest : public DoorTest {
 protected:
  std::string BoardFile() const { return Folder() + "/DOOR.SYS"; }

  // A child that writes the file back as the door does at its exit; returns when the child is
  // about to begin.
  pid_t StartWriteBack(const std::string& bytes) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      char go = 1;
      if (::write(ready[1], &go, 1) != 1) ::_exit(2);
      try {
        ReplaceDropFile(BoardFile(), bytes);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    if (::read(ready[0], &go, 1) != 1) child = -1;
    ::close(ready[0]);
    return child;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    DIR* folder = ::opendir(Folder().c_str());
    while (dirent* entry = ::readdir(folder)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(WriteBackKillTest, TheBoardsFileIsOldOrNewAndNoTemporaryFileOutlivesTheNextStart) {
  const std::string before = Lines("as the board wrote it", 52);
  const std::string after = Lines("as the door writes it back", 3000);

  // How long one write-back takes here: the kills are spread over it and a little past it.
  WriteFile("DOOR.SYS", before);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    pid_t child = StartWriteBack(after);
    ASSERT_GT(child, 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                  std::chrono::steady_clock::now() - start) /
              2;

  int keptOld = 0;
  int tookNew = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    WriteFile("DOOR.SYS", before);
    pid_t child = StartWriteBack(after);
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(span * trial / kTrials);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string found = ReadFile("DOOR.SYS");
    ASSERT_TRUE(found == before || found == after)
        << "trial " << trial << ": a file of " << found.size() << " bytes";
    ++(found == before ? keptOld : tookNew);
    const std::string leftover = NameOf(TemporaryNameFor(BoardFile(), child));
    for (const std::string& name : Names())
      ASSERT_TRUE(name == "DOOR.SYS" || name == leftover) << "trial " << trial << ": " << name;

    PrepareWriteBack(BoardFile());
    ASSERT_EQ(Names(), std::vector<std::string>{"DOOR.SYS"}) << "trial " << trial;
  }
  // The kills fell both before and after the moment of the rename.
  EXPECT_GT(keptOld, 0);
  EXPECT_GT(tookNew, 0);
}

}  // namespace
}  // namespace gatepost::testing
