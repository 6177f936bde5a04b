// A caller's bytes never signal the door, on a line the board handed over line-edited; the
// board's own SIGINT and SIGQUIT end the call as its SIGTERM does.
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/pty_program.h"
#include "tests/support/remote_board.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";

// PuTTY's plink offers its telnet options at once; SUPPRESS-GO-AHEAD is option 3, Ctrl-C.
const std::string kPlinkGreeting =
    "\xff\xfb\x1f\xff\xfb\x20\xff\xfb\x18\xff\xfb\x27\xff\xfd\x01\xff\xfb\x03\xff\xfd\x03";

class CallerSignals : public RemoteCall {
 protected:
  PtyProgram& Start() {
    door_ = std::make_unique<PtyProgram>(ProgramOptions{.args = {"LAGOON.CFG", "STDIO"},
                                                        .folder = folder.path(),
                                                        .env = {},
                                                        .callerOnTerminal = true,
                                                        .callerAnswers = true});
    return *door_;
  }
  // As soon as the door can hear a signal: before it has drawn anything.
  void WaitUntilItCatches(PtyProgram& door, int signal) {
    while (door.Running() && !door.Catches(signal))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::unique_ptr<PtyProgram> door_;
};

TEST_F(CallerSignals, ThePlinkGreetingAndSignalKeysBeforeAndAfterStartUpLeaveTheDoorPlaying) {
  for (int call = 0; call < 2; ++call) {
    PtyProgram& door = Start();
    WaitUntilItCatches(door, SIGINT);
    door.Type(kPlinkGreeting + "\x1c\x1a");
    ASSERT_TRUE(door.WaitFor(kMenuPrompt, 15000)) << call << door.screen().Dump();
    // The line as the board gave it, line-edited: the keys raise their signals now.
    door.TurnSignalKeysOn();
    door.Type("\x03\x1c\x1a");
    door.Type(kPlinkGreeting);
    door.Type("Q");
    EXPECT_EQ(door.WaitExit(20000), 0) << call << door.screen().Dump();
    EXPECT_NE(door.output().find("Brought to you by:"), std::string::npos) << call;
    ExpectDoorSysWrittenBack();
  }
}

TEST_F(CallerSignals, TheBoardsInterruptAndQuitEndTheCallWithTheDropFileWrittenBack) {
  for (int signal : {SIGINT, SIGQUIT, SIGTERM}) {
    PtyProgram& door = Start();
    ASSERT_TRUE(door.WaitFor(kMenuPrompt, 15000)) << signal << door.screen().Dump();
    ::kill(door.pid(), signal);
    EXPECT_EQ(door.WaitExit(10000), 0) << signal;
    ExpectDoorSysWrittenBack();
  }
}

}  // namespace
}  // namespace gatepost::testing
