// Remote calls as a board on Linux makes them: a DOOR.SYS, the configuration file naming it,
// and the caller on the door's standard input/output (a pseudo-terminal) or on a handed-over
// socket speaking telnet. The door must play, end with the drop file written back, and end
// at once when the caller hangs up.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/pty_program.h"
#include "tests/support/remote_board.h"
#include "tests/support/screen.h"
#include "tests/support/socket_caller.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";
constexpr const char* kPressEnter = "Press <ENTER> to Continue";
constexpr const char* kQuestionPrompt = "Take a Guess!";

TEST_F(RemoteCall, CallerOnStandardInputOutputPlaysToQuit) {
  PtyProgram caller = StdioCall(folder);
  ASSERT_TRUE(AnswerPositionRequest(caller)) << caller.screen().Dump();
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
  EXPECT_EQ(caller.screen().Cell(20, 8).text, "T");
  EXPECT_EQ(caller.screen().Cell(20, 8).fg, 15);
  EXPECT_EQ(caller.screen().Cell(20, 9).fg, 7);

  caller.Type("h");
  ASSERT_TRUE(caller.WaitFor(kPressEnter, 15000)) << caller.screen().Dump();
  caller.Type("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
  caller.Type("Q");
  EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
  EXPECT_NE(caller.output().find("Brought to you by:"), std::string::npos);
  ExpectDoorSysWrittenBack();
}

// Boards mark calls that come in over the network with a port no serial door could use; the
// caller on standard input/output is there all the same, and the port goes back as written.
TEST_F(RemoteCall, CallerHangingUpMidQuestionEndsTheCallWithTheDropFileWrittenBack) {
  GiveDoorSys("COM0:");
  PtyProgram caller = StdioCall(folder);
  ASSERT_TRUE(AnswerPositionRequest(caller)) << caller.screen().Dump();
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
  caller.Type("1");
  ASSERT_TRUE(caller.WaitFor(kQuestionPrompt, 15000)) << caller.screen().Dump();
  caller.HangUp();
  EXPECT_EQ(caller.WaitExit(10000), 0);
  ExpectDoorSysWrittenBack();
}

TEST_F(RemoteCall, EscapeSequencesFromTheCallersTerminalNeitherSelectNorAnswer) {
  PtyProgram caller = StdioCall(folder);
  ASSERT_TRUE(AnswerPositionRequest(caller)) << caller.screen().Dump();
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
  // A late cursor report, an arrow key, a window-title report, and the strings of a terminal
  // that sends C1 controls (an OSC title with a "q" in it, a DCS answer holding a "3").
  caller.Type(
      "\x1b[2;1R\x1b[A\x1b]l title\x1b\\\x9d"
      "0;q title\x9c\x90"
      "1$r3m\x9c");
  caller.Pump(3000);
  EXPECT_EQ(caller.output().find("Invalid selection"), std::string::npos) << caller.screen().Dump();
  EXPECT_EQ(caller.output().find(kQuestionPrompt), std::string::npos) << caller.screen().Dump();
  EXPECT_TRUE(caller.Running()) << caller.screen().Dump();
  caller.Type("Q");
  EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
  ExpectDoorSysWrittenBack();
}

// A sysop's slip in QUESTIONS.TXT: the caller goes back to the board at once, with the drop
// file written back, and the error log says which line is wrong.
TEST_F(RemoteCall, AWrongLineInTheQuestionFileEndsTheCallCleanly) {
  std::string questions = folder.Read("QUESTIONS.TXT");
  const std::size_t answer = questions.find("\nAnswer: D") + 1;
  ASSERT_NE(answer, 0u);
  questions.replace(answer, 9, "Answer: 4");
  const int line =
      static_cast<int>(std::count(questions.begin(), questions.begin() + answer, '\n')) + 1;
  folder.Write("QUESTIONS.TXT", questions);

  PtyProgram caller = StdioCall(folder);
  ASSERT_TRUE(AnswerPositionRequest(caller)) << caller.screen().Dump();
  EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
  EXPECT_NE(caller.output().find("cannot start today"), std::string::npos)
      << caller.screen().Dump();
  EXPECT_NE(caller.output().find("Thank you for using"), std::string::npos);
  EXPECT_EQ(caller.output().find(kMenuPrompt), std::string::npos);
  ExpectDoorSysOfTheCall();
  const std::string log = folder.Read("GATEPOST.ERR");
  EXPECT_EQ(log.rfind("Gatepost: ERROR # ", 0), 0u) << log;
  EXPECT_NE(log.find("\r\n  QUESTIONS.TXT line " + std::to_string(line) +
                     ": the answer is one letter: A, B, C or D\r\n"),
            std::string::npos)
      << log;
}

TEST_F(RemoteCall, TelnetClientOnAHandedOverSocketPlaysToQuit) {
  // A telnet client: it negotiates as clients do and shows the rest on its screen.
  SocketCaller client({.telnet = true});
  PtyProgram door({.args = {"LAGOON.CFG", "SOCKET:" + std::to_string(client.DoorEnd()), "TELNET"},
                   .folder = folder.path(),
                   .env = {}});
  client.LetGoOfDoorEnd();
  // What a client says unasked: terminal type and window size on offer, then our answers.
  client.Send(std::string("\xff\xfb\x18\xff\xfb\x1f\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0", 15));

  ASSERT_TRUE(client.WaitFor(door, kMenuPrompt, 15000)) << client.screen().Dump();
  EXPECT_EQ(client.Raw().substr(0, 6), "\xff\xfb\x01\xff\xfb\x03");
  EXPECT_EQ(client.screen().Cell(20, 8).fg, 15);
  client.Send("\xff\xfd\x01\xff\xfd\x03h");
  ASSERT_TRUE(client.WaitFor(door, kPressEnter, 15000)) << client.screen().Dump();
  client.Send(std::string("\r\0", 2));
  ASSERT_TRUE(client.WaitFor(door, kMenuPrompt, 15000)) << client.screen().Dump();
  client.Send("q");
  EXPECT_TRUE(client.WaitClosed(door, 20000)) << "the door lets the connection go at its end";
  EXPECT_EQ(door.WaitExit(5000), 0);
  // Enter arrived as one key: no second key reached the menu.
  EXPECT_EQ(client.Shown().find("Invalid selection"), std::string::npos);
  ExpectDoorSysWrittenBack();
}

}  // namespace
}  // namespace gatepost::testing
