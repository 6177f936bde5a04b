// DetectAnsi over a real caller line: the caller's terminal answers the position request
// (or does not) while the door waits its two seconds.
#include <poll.h>
#include <unistd.h>

#include <string>

#include <gatepost/check_time.h>
#include <gatepost/comm.h>
#include <gatepost/door_init.h>
#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>

#include "door/serial/comm_control.h"
#include "tests/support/door_test.h"
#include "tests/support/read_until_quiet.h"
#include "tests/support/socket_pair_line.h"

namespace gatepost::testing {
namespace {

// The caller's terminal: what it has been sent, and what it does once it has the request.
struct Caller {
  int fd = -1;
  std::string answer;  // sent back on the request; empty for a terminal that stays silent
  bool hangUp = false;
  std::string received;

  void Take() { received += ReadUntilQuiet(fd); }
};

// A fake clock under which the caller reacts during the door's wait.
class CallerClock : public FakeClock {
 public:
  explicit CallerClock(Caller& caller) : caller_(caller) {}
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
    caller_.Take();
    if (!reacted_ && caller_.received.find("\x1b[6n") != std::string::npos) {
      reacted_ = true;
      if (caller_.hangUp) {
        close(caller_.fd);
        caller_.fd = -1;
      } else if (!caller_.answer.empty()) {
        EXPECT_EQ(write(caller_.fd, caller_.answer.data(), caller_.answer.size()),
                  static_cast<ssize_t>(caller_.answer.size()));
      }
    }
    return FakeClock::Poll(fds, count, timeoutMs);
  }

 private:
  Caller& caller_;
  bool reacted_ = false;
};

struct ProbeCase {
  bool telnet;
  std::string answer;
  std::int16_t dropFileAnsi;
  std::int16_t ansiAfter;
};

class DetectAnsiTest : public DoorTest, public ::testing::WithParamInterface<ProbeCase> {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    ResetCallerLine();
    // The ANSI probe alone: the tail names the caller's character set.
    const SocketPair ends = OpenLineOnSocketPair(GetParam().telnet, CallerCharset::Cp437);
    door_ = ends.door;
    caller_.fd = ends.caller;
    Door.LocalMode = 0;
    Door.ScreenOn = -1;
    Door.BaudRate = "38400";
    Door.AnsiMode = GetParam().dropFileAnsi;
    BindCarrierEvent(CarrierLost);
    EnableCarrierEvent(true);
    UseClock(&callerClock_);
  }
  void TearDown() override {
    ResetCallerLine();
    SetLineChoice(LineChoice{});
    close(door_);
    if (caller_.fd >= 0) close(caller_.fd);
    DoorTest::TearDown();
  }

  int door_ = -1;
  Caller caller_;
  CallerClock callerClock_{caller_};
};

TEST_P(DetectAnsiTest, AnAnswerWithinTheWaitTurnsAnsiOnSilenceLeavesTheDropFilesValue) {
  caller_.answer = GetParam().answer;
  // Bytes typed before the request are not taken for an answer.
  ASSERT_EQ(write(caller_.fd, "[[", 2), 2);
  DetectAnsi();
  EXPECT_EQ(Door.AnsiMode, GetParam().ansiAfter);
  EXPECT_EQ(CharsWaiting(), 0) << "the rest of the answer is dropped";
  caller_.Take();
  std::string request = " \x1b[6n";
  if (GetParam().telnet) request = "\xff\xfb\x01\xff\xfb\x03" + request;
  EXPECT_EQ(caller_.received, request);
  EXPECT_FALSE(CarrierLostLatched());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DetectAnsiTest,
    ::testing::Values(ProbeCase{false, "\x1b[12;1R", 0, -1}, ProbeCase{false, "\x1b[12;1R", -1, -1},
                      ProbeCase{false, "", 0, 0}, ProbeCase{false, "", -1, -1},
                      ProbeCase{false, "no ansi here", 0, 0},
                      ProbeCase{true, "\xff\xfd\x01\xff\xfd\x03\x1b[3;7R", 0, -1},
                      ProbeCase{true, "\xff\xfa\x18[\xff\xf0", 0, 0}));

class DetectAnsiHangUpTest : public DetectAnsiTest {};

TEST_P(DetectAnsiHangUpTest, CallerGoingDuringTheProbeEndsTheCall) {
  caller_.hangUp = true;
  EXPECT_THROW(DetectAnsi(), ProgramEnded);
  EXPECT_TRUE(CarrierLostLatched());
  EXPECT_FALSE(CommOpen());
  EXPECT_NE(console.find("Carrier lost ..."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lines, DetectAnsiHangUpTest,
                         ::testing::Values(ProbeCase{false, "", 0, 0}, ProbeCase{true, "", 0, 0}));

}  // namespace
}  // namespace gatepost::testing
