// A door that never accepts on its sysop socket (stopped, or its sysop in the shell) holds up
// nobody: doors that start after it reach their callers as always, and gatepost-sysop lists
// it as not answering instead of waiting on it.
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "door/seat/run_folder.h"
#include "tests/support/pty_program.h"
#include "tests/support/remote_board.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";
// More doors than the stopped door's socket has room for in its backlog.
constexpr int kDoorsAfter = 10;

class StoppedDoor : public RemoteCall {
 protected:
  std::string RunDir() const { return folder.path() + "/run"; }
  std::string Env() const { return "GATEPOST_RUN_DIR=" + RunDir(); }

  // A STDIO call at the main menu.
  std::unique_ptr<PtyProgram> StartRemoteCall() {
    auto door = std::make_unique<PtyProgram>(ProgramOptions{.args = {"LAGOON.CFG", "STDIO"},
                                                            .folder = folder.path(),
                                                            .env = {Env()},
                                                            .callerOnTerminal = true});
    EXPECT_TRUE(AnswerPositionRequest(*door)) << door->screen().Dump();
    EXPECT_TRUE(door->WaitFor(kMenuPrompt, 15000)) << door->screen().Dump();
    return door;
  }

  std::unique_ptr<PtyProgram> StartLocalDoor() {
    return std::make_unique<PtyProgram>(
        ProgramOptions{.args = {"LOCAL"}, .folder = folder.path(), .env = {Env()}});
  }
};

TEST_F(StoppedDoor, NeitherHoldsUpTheDoorsThatStartAfterItNorTheList) {
  auto stopped = StartRemoteCall();
  ASSERT_EQ(NodeSockets(RunDir()).size(), 1u);
  ASSERT_EQ(::kill(stopped->pid(), SIGSTOP), 0);

  std::vector<std::unique_ptr<PtyProgram>> after;
  for (int i = 0; i < kDoorsAfter; ++i)
    after.push_back(StartLocalDoor());
  for (int i = 0; i < kDoorsAfter; ++i) {
    EXPECT_TRUE(after[static_cast<std::size_t>(i)]->WaitFor(kMenuPrompt, 30000))
        << "door " << i
        << " never reached its menu: " << after[static_cast<std::size_t>(i)]->screen().Dump();
  }

  PtyProgram list(ProgramOptions{.args = {}, .folder = folder.path(), .env = {Env()}},
                  SYSOP_BINARY);
  EXPECT_EQ(list.WaitExit(20000), 0) << list.screen().Dump();
  int notAnswering = 0;
  for (int row = 1; row <= 25; ++row) {
    const std::string line = list.screen().Row(row);
    if (line.find("the door does not answer") == std::string::npos) continue;
    ++notAnswering;
    EXPECT_EQ(line.rfind("node 1", 0), 0u) << line;
  }
  EXPECT_EQ(notAnswering, 1) << list.screen().Dump();
  EXPECT_FALSE(list.screen().Contains("Ann Caller")) << "the stopped door answered";

  // Woken again, the stopped door goes on with its call; every door ends normally.
  ASSERT_EQ(::kill(stopped->pid(), SIGCONT), 0);
  stopped->Type("Q");
  for (auto& door : after)
    door->Type("Q");
  for (auto& door : after)
    EXPECT_EQ(door->WaitExit(20000), 0) << door->screen().Dump();
  EXPECT_EQ(stopped->WaitExit(20000), 0) << stopped->screen().Dump();
  ExpectDoorSysWrittenBack();
  EXPECT_TRUE(NodeSockets(RunDir()).empty());
}

}  // namespace
}  // namespace gatepost::testing
