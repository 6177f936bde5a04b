// A whole call in a child process, played to the idle limit on a clock that runs ahead: the
// caller's terminal answers the door's questions at the start and then presses nothing. One
// who stops reading leaves the door's output waiting on a full line when the limit comes; the
// call still ends cleanly, the drop file written back and the sysop socket removed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gatepost/program.h>

#include "door/platform.h"
#include "game/run_game.h"
#include "tests/support/fake_clock.h"
#include "tests/support/occurrences.h"
#include "tests/support/pty_program.h"
#include "tests/support/remote_board.h"

namespace lagoon::testing {
namespace {

using gatepost::testing::DoorSys;
using gatepost::testing::FakeClock;
using gatepost::testing::TempFolder;

// Real waits while the door starts (the caller's terminal has to answer it); once a byte
// comes on `runAhead`, a wait returns at once and moves the clock, as on the fake clock.
class StartThenRunAheadClock : public FakeClock {
 public:
  explicit StartThenRunAheadClock(int runAhead) : runAhead_(runAhead) {}
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
    if (!ahead_) {
      pollfd signal{runAhead_, POLLIN, 0};
      ahead_ = ::poll(&signal, 1, 0) > 0;
    }
    if (ahead_) return FakeClock::Poll(fds, count, timeoutMs);
    const auto before = std::chrono::steady_clock::now();
    const int ready = ::poll(fds, count, std::min(timeoutMs, 100));
    Advance(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  before)
                .count());
    return ready;
  }

 private:
  int runAhead_;
  bool ahead_ = false;
};

struct IdleCall {
  const char* name;
  bool callerReads;  // false: the caller stops reading once the door has started
};
void PrintTo(const IdleCall& call, std::ostream* out) {
  *out << call.name;
}

class IdleCaller : public ::testing::TestWithParam<IdleCall> {
 protected:
  void SetUp() override {
    folder_.Write("DOOR.SYS", DoorSys("COM1:", "01/15/94", 30, "14:05"));
    folder_.Write("LAGOON.CFG", folder_.path() + "/DOOR.SYS\nLagoon Board\nSam\nSysop\n");
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, line_), 0);
    ASSERT_EQ(::pipe(runAhead_), 0);
    if (!GetParam().callerReads) {
      int small = 4096;
      setsockopt(line_[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
      setsockopt(line_[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
  }
  void TearDown() override {
    for (int fd : {line_[0], line_[1], runAhead_[0], runAhead_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }

  // Runs the game in a child on the clock above; the caller's side is line_[1].
  pid_t StartDoor() {
    const pid_t child = ::fork();
    if (child != 0) {
      ::close(line_[0]);
      line_[0] = -1;
      return child;
    }
    ::close(line_[1]);
    const int devNull = ::open("/dev/null", O_RDWR);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
      ::dup2(devNull, fd);
    if (::chdir(folder_.path().c_str()) != 0) ::_exit(99);
    ::setenv("GATEPOST_RUN_DIR", (folder_.path() + "/run").c_str(), 1);
    static StartThenRunAheadClock clock(runAhead_[0]);
    gatepost::ResetRun(gatepost::Platform{.clock = &clock});
    std::vector<std::string> words{"lagoon", "LAGOON.CFG", "SOCKET:" + std::to_string(line_[0])};
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    ::_exit(gatepost::RunDoor(static_cast<int>(words.size()), argv.data(), RunGame));
  }

  // Plays the caller's terminal: answers the door's two cursor-position requests (the ANSI
  // test and the UTF-8 test), then lets the clock run ahead and presses nothing more, reading
  // on or not. The door's exit status; what the caller read.
  int PlayCaller(pid_t door, std::string& read) {
    int answered = 0;
    int status = -1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      if (::waitpid(door, &status, WNOHANG) == door) return status;
      if (std::chrono::steady_clock::now() > giveUp) {
        ::kill(door, SIGKILL);
        ::waitpid(door, &status, 0);
        ADD_FAILURE() << "the door did not end: " << read;
        return status;
      }
      if (answered == 2 && !GetParam().callerReads) {
        ::usleep(10000);
        continue;
      }
      pollfd readable{line_[1], POLLIN, 0};
      if (::poll(&readable, 1, 10) <= 0) continue;
      char bytes[4096];
      const ssize_t count = ::read(line_[1], bytes, sizeof bytes);
      if (count <= 0) continue;
      read.append(bytes, static_cast<std::size_t>(count));
      for (std::size_t at = read.find("\x1b[6n"); answered < 2 && at != std::string::npos;
           at = read.find("\x1b[6n", at + 1)) {
        if (static_cast<int>(at) < answeredUpTo_) continue;
        answeredUpTo_ = static_cast<int>(at) + 1;
        EXPECT_EQ(::write(line_[1], "\x1b[1;1R", 6), 6);
        if (++answered == 2) {
          EXPECT_EQ(::write(runAhead_[1], "!", 1), 1);
        }
      }
    }
  }

  TempFolder folder_{true};
  int line_[2] = {-1, -1};
  int runAhead_[2] = {-1, -1};
  int answeredUpTo_ = 0;
};

TEST_P(IdleCaller, IsReturnedToTheBoardAtTheIdleLimit) {
  const pid_t door = StartDoor();
  std::string read;
  const int status = PlayCaller(door, read);
  ASSERT_TRUE(WIFEXITED(status)) << "the door died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  if (GetParam().callerReads) {
    // At the menu, which asked again once before the limit.
    EXPECT_EQ(gatepost::testing::Occurrences(read, "is an Invalid selection!"), 1) << read;
    EXPECT_NE(read.find("Keyboard timeout after 5.0 minutes . . ."), std::string::npos) << read;
  } else {
    int unread = 0;
    ::ioctl(line_[1], FIONREAD, &unread);
    EXPECT_GT(unread, 0) << "the caller's line never filled";
    EXPECT_EQ(read.find("Keyboard timeout"), std::string::npos);
  }
  // The board's DOOR.SYS came back with the minutes the idle call used taken off, and
  // otherwise as the board wrote it (the date in its own form).
  const std::string written = folder_.Read("DOOR.SYS");
  EXPECT_NE(written, DoorSys("COM1:", "01/15/94", 30, "14:05"));
  EXPECT_NE(written.find("01/15/94"), std::string::npos) << written;
  EXPECT_EQ(folder_.Read("GATEPOST.ERR"), "");
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path() + "/run")) << "the sysop socket stayed";
}

INSTANTIATE_TEST_SUITE_P(Callers, IdleCaller,
                         ::testing::Values(IdleCall{"Reading", true}, IdleCall{"Stalled", false}),
                         [](const ::testing::TestParamInfo<IdleCall>& call) {
                           return std::string(call.param.name);
                         });

}  // namespace
}  // namespace lagoon::testing
