// A caller who stops reading: the door's output waits for a line that takes nothing, and
// meanwhile the sysop's F8 and the caller's time limit still end the call, with the drop file
// written back, instead of the door waiting for ever.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/pty_program.h"
#include "tests/support/remote_board.h"

namespace gatepost::testing {
namespace {

constexpr const char* kF8 = "\x1b[19~";

class StalledCaller : public RemoteCall {
 protected:
  void TearDown() override {
    if (caller_ >= 0) close(caller_);
  }

  // The door on a socket with small buffers whose caller types ahead (help and back, over and
  // over: screens of output) and reads nothing after the start.
  std::unique_ptr<PtyProgram> StartDoor() {
    int ends[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    int small = 4096;
    setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(ends[1], SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    caller_ = ends[1];
    auto door = std::make_unique<PtyProgram>(
        ProgramOptions{.args = {"LAGOON.CFG", "SOCKET:" + std::to_string(ends[0])},
                       .folder = folder.path(),
                       .env = {}});
    close(ends[0]);
    // The caller's terminal answers the position request; from then on it reads nothing.
    std::string seen;
    while (seen.find("\x1b[6n") == std::string::npos && door->Running()) {
      door->Pump(20);
      char bytes[256];
      ssize_t count = recv(caller_, bytes, sizeof bytes, MSG_DONTWAIT);
      if (count > 0) seen.append(bytes, static_cast<std::size_t>(count));
    }
    std::string typed = "\x1b[1;1R";
    for (int i = 0; i < 8; ++i)
      typed += "h\r";
    EXPECT_EQ(write(caller_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    return door;
  }

  // True once the door's output has filled the line: what waits for the caller stops growing
  // while the door runs on.
  bool WaitUntilStalled(PtyProgram& door) {
    int last = -1;
    int steady = 0;
    for (int i = 0; i < 300 && door.Running(); ++i) {
      door.Pump(100);
      int queued = 0;
      ioctl(caller_, FIONREAD, &queued);
      steady = queued > 0 && queued == last ? steady + 1 : 0;
      last = queued;
      if (steady >= 15) return true;
    }
    return false;
  }

  int caller_ = -1;
};

TEST_F(StalledCaller, TheSysopsF8EndsTheCallWithinSeconds) {
  auto door = StartDoor();
  ASSERT_TRUE(WaitUntilStalled(*door)) << door->screen().Dump();
  const auto pressed = std::chrono::steady_clock::now();
  door->Type(kF8);
  EXPECT_EQ(door->WaitExit(20000), 0) << door->screen().Dump();
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(15));
  ExpectDoorSysWrittenBack();
}

TEST_F(StalledCaller, TheTimeLimitEndsTheCallWithTheDropFileWrittenBack) {
  // Two minutes left: the time is up at the next minute, which must come while the door waits.
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  if (parts.tm_sec > 40) std::this_thread::sleep_for(std::chrono::seconds(61 - parts.tm_sec));
  GiveDoorSys("COM1:", 2);
  auto door = StartDoor();
  ASSERT_TRUE(WaitUntilStalled(*door)) << door->screen().Dump();
  EXPECT_EQ(door->WaitExit(90000), 0) << door->screen().Dump();
  ExpectDoorSysWrittenBack();
}

}  // namespace
}  // namespace gatepost::testing
