// Files several nodes share: lines appended and the file replaced by many processes at once,
// and what one call may and may not write.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gatepost/runtime_error.h>
#include <gatepost/shared_file.h>

#include "tests/support/door_test.h"

namespace gatepost::testing {
namespace {

class SharedFileTest : public DoorTest {
 protected:
  // GATEPOST_DATA is pointed at the test's own folder, where SharedFile("WALL.TXT") and
  // ReadFile("WALL.TXT") meet.
  void SetUp() override {
    DoorTest::SetUp();
    ::setenv("GATEPOST_DATA", Folder().c_str(), 1);
  }
  // Unset before the base teardown so no later test sees it.
  void TearDown() override {
    ::unsetenv("GATEPOST_DATA");
    DoorTest::TearDown();
  }
};

// A node of its own: a process that runs `steps` and ends 0, or 1 when they failed.
pid_t StartNode(const std::function<void()>& steps) {
  // Any exception is caught in the child, so only its exit status reaches the parent, and _exit
  // skips the test framework's exit handlers.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  try {
    steps();
  } catch (...) {
    ::_exit(1);
  }
  ::_exit(0);
}

std::string LineOf(int node, int number) {
  // Long enough that a torn write would show.
  return "node " + std::to_string(node) + " line " + std::to_string(number) + " " +
         std::string(static_cast<std::size_t>(40 + number % 7), 'a' + static_cast<char>(node));
}

TEST_F(SharedFileTest, NodesAppendingAndReplacingAtOnceLoseNoLine) {
  constexpr int kWriters = 4;
  constexpr int kLinesEach = 150;
  constexpr int kReplacers = 2;
  constexpr int kReplacesEach = 40;
  std::vector<pid_t> nodes;
  for (int node = 0; node < kWriters; ++node) {
    nodes.push_back(StartNode([node] {
      for (int number = 0; number < kLinesEach; ++number) {
        // A fresh SharedFile per line, opened with the default lock that replaceWith accepts, so
        // each append takes the lock on its own.
        SharedFile wall("WALL.TXT");
        wall.appendLine(LineOf(node, number));
      }
    }));
  }
  for (int node = 0; node < kReplacers; ++node) {
    nodes.push_back(StartNode([] {
      for (int round = 0; round < kReplacesEach; ++round) {
        SharedFile wall("WALL.TXT");
        std::string whole;
        for (const std::string& kept : wall.lines())
          whole += kept + "\n";
        // The file is rewritten with the lines just read, so an append slipping in between read
        // and replace would be lost.
        wall.replaceWith(whole);
        // Lines appended after a replacement go into the new file.
        wall.appendLine("replaced " + std::to_string(round));
      }
    }));
  }
  for (const pid_t node : nodes) {
    int status = 0;
    ASSERT_EQ(::waitpid(node, &status, 0), node);
    // Status 0 means the node's steps all ran; 1 means they threw.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }

  SharedFile wall("WALL.TXT", SharedFile::Lock::Shared);
  std::vector<std::string> found = wall.lines();
  std::vector<std::string> expected;
  for (int node = 0; node < kWriters; ++node) {
    for (int number = 0; number < kLinesEach; ++number)
      expected.push_back(LineOf(node, number));
  }
  for (int node = 0; node < kReplacers; ++node) {
    for (int round = 0; round < kReplacesEach; ++round) {
      expected.push_back("replaced " + std::to_string(round));
    }
  }
  // Line order across nodes is not fixed, so both lists are sorted and compared as multisets:
  // missing lines, then torn or duplicated ones.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> missing;
  std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(),
                      std::back_inserter(missing));
  std::vector<std::string> extra;
  std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  EXPECT_EQ(missing, std::vector<std::string>{}) << "lines lost";
  EXPECT_EQ(extra, std::vector<std::string>{}) << "lines torn or doubled";
  EXPECT_EQ(found.size(), expected.size());
}

TEST_F(SharedFileTest, OneCallOneLineAndLinesWithoutTheirEnds) {
  {
    SharedFile wall("WALL.TXT");
    wall.appendLine("first");
    // Line ends inside one call become blanks, one for a newline and two for a carriage return and
    // newline, so one call stays one line.
    wall.appendLine("two\nlines\r\nas one");
    wall.appendLine("");
  }
  // This line is written past SharedFile with a carriage return, which lines() drops along with
  // the newline.
  WriteFile("WALL.TXT", ReadFile("WALL.TXT") + "dos line\r\n");
  SharedFile wall("WALL.TXT", SharedFile::Lock::Shared);
  EXPECT_EQ(wall.lines(), (std::vector<std::string>{"first", "two lines  as one", "", "dos line"}));
  EXPECT_EQ(wall.lines(2), (std::vector<std::string>{"", "dos line"}));
}

TEST_F(SharedFileTest, ReplacingNeedsTheExclusiveLockAndKeepsTheFileLocked) {
  WriteFile("WALL.TXT", "old\n");
  {
    SharedFile reader("WALL.TXT", SharedFile::Lock::Shared);
    // A shared lock is not enough to replace the file, so replaceWith throws.
    EXPECT_THROW(reader.replaceWith("new\n"), RuntimeError);
  }
  SharedFile wall("WALL.TXT");
  wall.replaceWith("new\n");
  wall.appendLine("more");
  EXPECT_EQ(ReadFile("WALL.TXT"), "new\nmore\n");
  const SharedFolder folder(Folder());
  // Reading with Wait::kNone while wall still holds its lock must fail, showing the lock carried
  // over to the replaced file.
  EXPECT_THROW(SharedFile(folder, "WALL.TXT", SharedFile::Access::kRead, SharedFile::Wait::kNone),
               SharedFileBusy)
      << "the new file is still the holder's";
}

TEST_F(SharedFileTest, AReaderNeedsTheFile) {
  try {
    SharedFile wall("NONE.TXT", SharedFile::Lock::Shared);
    ADD_FAILURE() << "opened a missing file";
  } catch (const RuntimeError& error) {
    // A missing file under a shared lock fails with kFileNotFound and a cause naming the file.
    EXPECT_EQ(error.Number, kFileNotFound);
    EXPECT_NE(error.Cause.find("NONE.TXT"), std::string::npos) << error.Cause;
  }
}

}  // namespace
}  // namespace gatepost::testing
