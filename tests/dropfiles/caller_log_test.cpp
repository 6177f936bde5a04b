/*
 * Tests AppendCallerLog, which appends a group of log-off records to the caller log of the door
 * record's node: CALLER for node 0, and CALLER followed by the node number for other nodes. Each
 * record is 62 characters padded with blanks plus CR LF, 64 bytes in all, so one group of four is
 * 256 bytes. The fixture sets the title, user name, minutes and node before each test, and Records
 * builds the group the tests expect. The tests cover growth after existing records, a partial last
 * record, a write that fails at a file-size limit, two processes appending at once, and waiting on
 * a log another holder has locked with flock.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

#include "tests/support/door_test.h"

namespace gatepost::testing {
namespace {

// True once the kernel lists the process as waiting for a lock.
bool WaitsForALock(pid_t pid) {
  // A blocked request in /proc/locks is listed with a "->" marker. Padding the pid with blanks
  // stops pid 12 from matching 123 or 4123.
  const std::string waiter = " " + std::to_string(pid) + " ";
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (line.find("->") != std::string::npos && line.find(waiter) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Builds one 64-byte record: for example, "ANOTHER" gets 55 blanks and CR LF. Callers pass texts
// of at most 62 characters.
std::string Record(const std::string& text) {
  return text + std::string(62 - text.size(), ' ') + "\r\n";
}

class CallerLogTest : public DoorTest {
 protected:
  // The user name has blanks around it, and Records expects the written record to show it without
  // them.
  void SetUp() override {
    DoorTest::SetUp();
    Door.CallerLogPath = Folder() + "/CALLER";
    Door.DoorTitle = "LAGOON QUIZ";
    Door.UserName = " JOHN SMITH ";
    Door.MinutesUsed = 17;
    Door.NodeNumber = 1;
  }

  // The fourth record of each group is a line of 62 asterisks, so each group spans exactly 4 × 64
  // = 256 bytes.
  static std::string Records(const std::string& node, const std::string& name = "JOHN SMITH") {
    return Record("      Logged off from (LAGOON QUIZ)") + Record("      Minutes Used: 17") +
           Record("01-15-94 (14:05) (" + node + ") " + name + " Off Normally") +
           std::string(62, '*') + "\r\n";
  }
};

TEST_F(CallerLogTest, AppendsTheFourLogOffRecordsToTheNodesLog) {
  struct Case {
    std::int16_t node;
    const char* file;
  };
  // Node 0 writes the bare CALLER file, and other nodes get their number added to the name.
  for (const Case& c : {Case{0, "CALLER"}, Case{1, "CALLER1"}, Case{2, "CALLER2"}}) {
    Door.NodeNumber = c.node;
    AppendCallerLog();
    EXPECT_EQ(ReadFile(c.file), Records(std::to_string(c.node))) << c.file;
  }
}

TEST_F(CallerLogTest, GrowsByFourRecordsAfterWhatIsThere) {
  std::string earlier = Record("EARLIER CALL") + Record("ANOTHER");
  WriteFile("CALLER1", earlier);

  AppendCallerLog();

  std::string log = ReadFile("CALLER1");
  // The log grows by one group: four 64-byte records, 256 bytes.
  EXPECT_EQ(log.size(), earlier.size() + 256);
  EXPECT_EQ(log, earlier + Records("1"));
}

// "      Logged off from (" takes 23 of the 62 characters and leaves 39 for the 70-character
// title, so the closing parenthesis is cut. The minutes show "Minutes Used:-3" with no blank,
// while 17 shows as ": 17".
TEST_F(CallerLogTest, TextsAreCutToTheRecordAndNumbersKeepTheirSign) {
  Door.DoorTitle = std::string(70, 'T');
  Door.MinutesUsed = -3;

  AppendCallerLog();

  std::string log = ReadFile("CALLER1");
  EXPECT_EQ(log.substr(0, 64), "      Logged off from (" + std::string(39, 'T') + "\r\n");
  EXPECT_EQ(log.substr(64, 64), Record("      Minutes Used:-3"));
}

// The file is 64 + 10 = 74 bytes. The new group starts at 64, the last whole-record boundary, and
// replaces the 10 stray bytes, so the log ends up 320 bytes long.
TEST_F(CallerLogTest, PartialRecordAtTheEndIsWrittenOverOnTheRecordBoundary) {
  std::string earlier = Record("EARLIER CALL");
  WriteFile("CALLER1", earlier + "HALF A REC");

  AppendCallerLog();

  EXPECT_EQ(ReadFile("CALLER1"), earlier + Records("1"));
}

TEST_F(CallerLogTest, FailedAppendLeavesTheLogAsItWas) {
  std::string earlier = Record("EARLIER CALL") + "HALF";
  WriteFile("CALLER1", earlier);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the file-size limit fails with an error instead of ending
  // the process.
  sighandler_t previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The log is 68 bytes and its last whole record ends at 64. A limit of 164 bytes lets the append
  // write 100 of its 256 bytes before the limit stops it.
  small.rlim_cur = 64 + 100;  // room for part of the first record only

  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ended = false;
  // The limit and the signal handler are put back before any expectation runs, so the test process
  // keeps its normal limits.
  try {
    AppendCallerLog();
  } catch (const ProgramEnded&) {
    ended = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);

  EXPECT_TRUE(ended);
  EXPECT_NE(PendingErrorNumber(), 0);
  // After the failure, even the 4 stray bytes past the last record are still there.
  EXPECT_EQ(ReadFile("CALLER1"), earlier);
}

// Two children append the same node's log at once, each under its own user name. Every 256-byte
// slice of the result must then be one whole group from one child.
TEST_F(CallerLogTest, TwoNodesAppendingAtOnceNeverMixTheirRecords) {
  constexpr int kCalls = 100;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t children[2];
  for (int node = 0; node < 2; ++node) {
    children[node] = ::fork();
    ASSERT_GE(children[node], 0);
    if (children[node] == 0) {
      ::close(start[1]);
      char go = 0;
      // Each child closed its copy of the write end, and the parent closes both ends later. The
      // read then returns end-of-file in both children at about the same moment.
      if (::read(start[0], &go, 1) < 0) ::_exit(1);  // both start together
      Door.NodeNumber = 1;                           // both write the log of node 1
      Door.UserName = node == 0 ? "FIRST" : "SECOND";
      // Children leave through _exit, so they never run the test framework's exit handling or
      // flush buffers inherited from the parent.
      for (int call = 0; call < kCalls; ++call)
        AppendCallerLog();
      ::_exit(0);
    }
  }
  ::close(start[0]);
  ::close(start[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::string log = ReadFile("CALLER1");
  // 2 children × 100 calls × 256 bytes = 51200 bytes. A smaller size would mean a group was
  // overwritten.
  ASSERT_EQ(log.size(), 2u * kCalls * 256);
  int first = 0;
  int second = 0;
  for (std::size_t at = 0; at < log.size(); at += 256) {
    std::string group = log.substr(at, 256);
    if (group == Records("1", "FIRST")) {
      ++first;
    } else if (group == Records("1", "SECOND")) {
      ++second;
    } else {
      ADD_FAILURE() << "mixed records at " << at;
    }
  }
  EXPECT_EQ(first, kCalls);
  EXPECT_EQ(second, kCalls);
}

// The parent holds an exclusive flock on CALLER1 while a forked child appends. The child's append
// must wait, then land after the parent's record.
TEST_F(CallerLogTest, AppendWaitsWhileAnotherNodeHoldsTheLog) {
  int held = ::open("CALLER1", O_RDWR | O_CREAT, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(held);
    AppendCallerLog();
    ::_exit(0);
  }
  bool waited = false;
  int status = 0;
  // The parent polls until the kernel shows the child blocked on a lock, or the child exits first.
  while (!waited) {
    if (::waitpid(child, &status, WNOHANG) == child) break;  // it never waited
    waited = WaitsForALock(child);
  }
  std::string other = Record("ANOTHER NODE'S RECORD");
  // This record is written at the start of the still-empty file while the lock is held. It must
  // come before the child's group.
  ASSERT_EQ(::write(held, other.data(), other.size()), static_cast<ssize_t>(other.size()));
  ::flock(held, LOCK_UN);
  ::close(held);
  // If the child had already exited, waitpid at the top of the loop has already reaped it.
  if (waited) {
    ASSERT_EQ(::waitpid(child, &status, 0), child);
  }

  EXPECT_TRUE(waited);
  EXPECT_EQ(ReadFile("CALLER1"), other + Records("1"));
}

}  // namespace
}  // namespace gatepost::testing
