// Calls the way today's boards hand them over with a DOOR32.SYS: the caller on the door's
// standard input/output, on a socket the file names, or on a loopback port the board listens
// on; the caller's terminal speaking the PC character set or UTF-8. Each call reaches the menu
// on the line its board hands over and leaves the file as the board wrote it.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/loopback_board.h"
#include "tests/support/pty_program.h"
#include "tests/support/screen.h"
#include "tests/support/socket_caller.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";
constexpr int kWaitMs = 20000;

// Lines 1 and 2 (the line), 4 (the board's software) and 9 (the time left) vary by board.
std::string Door32Sys(const std::string& commType, const std::string& handle,
                      const std::string& software, const std::string& timeLeft,
                      const std::string& lineEnd) {
  const std::string lines[] = {commType, handle, "38400",  software, "17", "Ann Caller",
                               "Annie",  "110",  timeLeft, "1",      "2"};
  std::string text;
  for (const std::string& line : lines)
    text += line + lineEnd;
  return text;
}

// The board's folder: the screen files and a configuration naming another node's file, so
// that only the DROPFILE: word finds the call's.
class Door32Call : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("LAGOON.CFG", "/bbs/node1/DOOR32.SYS\nLagoon Board\nSam\nSysop\n");
  }

  // The node's DOOR32.SYS; the word that names it.
  std::string GiveDoor32Sys(const std::string& text) {
    board = text;
    folder.Write("door32.sys", board);
    return "DROPFILE:" + folder.path() + "/door32.sys";
  }

  void ExpectFileAsTheBoardWroteIt() {
    EXPECT_EQ(folder.Read("door32.sys"), board);
    EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
  }

  TempFolder folder{true};
  std::string board;
};

// ENiGMA's standard-i/o mode: 2 with -1, the caller on the door's pseudo-terminal. No line
// word is given, and the door's terminal is the caller's, not a sysop's screen.
TEST_F(Door32Call, StandardInputOutputFromTheFile) {
  for (bool utf8 : {false, true}) {
    const std::string word = GiveDoor32Sys(Door32Sys("2", "-1", "ENiGMA 0.0.12", "45", "\n"));
    PtyProgram caller({.args = {"LAGOON.CFG", word},
                       .folder = folder.path(),
                       .env = {},
                       .callerOnTerminal = true,
                       .utf8Caller = utf8,
                       .callerAnswers = true});
    ASSERT_TRUE(caller.WaitFor(kMenuPrompt, kWaitMs)) << caller.screen().Dump();
    EXPECT_EQ(caller.screen().Text(1, 2, 3), "╔══") << caller.screen().Dump();
    EXPECT_EQ(caller.screen().Row(25).find("HOME=Help"), std::string::npos)
        << "no sysop's status bar on the caller's screen";
    const bool pcFrame = caller.output().find("\xc9\xcd\xcd") != std::string::npos;
    EXPECT_EQ(pcFrame, !utf8);
    caller.Type("Q");
    EXPECT_EQ(caller.WaitExit(kWaitMs), 0) << caller.screen().Dump();
    ExpectFileAsTheBoardWroteIt();
  }
}

// WWIV hands over the caller's telnet socket with 0 on line 1 and the time in seconds.
TEST_F(Door32Call, TheSocketTheFileNames) {
  for (bool utf8 : {false, true}) {
    SocketCaller caller({.telnet = true, .utf8 = utf8});
    const int startMinute = MinuteOfDayNow();
    const std::string handle = std::to_string(caller.DoorEnd());
    const std::string word = GiveDoor32Sys(Door32Sys("0", handle, "WWIV 5.7.2", "2700", "\r\n"));
    PtyProgram door({.args = {"LAGOON.CFG", word}, .folder = folder.path(), .env = {}});
    caller.LetGoOfDoorEnd();
    ASSERT_TRUE(caller.WaitFor(door, kMenuPrompt, kWaitMs)) << caller.screen().Dump();
    EXPECT_EQ(caller.screen().Text(1, 2, 3), "╔══") << caller.screen().Dump();
    EXPECT_EQ(caller.Raw().substr(0, 6), "\xff\xfb\x01\xff\xfb\x03") << "telnet is on";
    door.Pump(300);
    // 2700 seconds are 45 minutes, less one for each minute boundary the call has passed.
    const int passed = MinutesSince(startMinute);
    const int shown = std::atoi(door.screen().Text(25, 70, 4).c_str());
    EXPECT_TRUE(shown <= 45 && shown >= 45 - passed) << door.screen().Dump();
    caller.Send("q");
    EXPECT_TRUE(caller.WaitClosed(door, kWaitMs));
    EXPECT_EQ(door.WaitExit(kWaitMs), 0);
    ExpectFileAsTheBoardWroteIt();
  }
}

// ENiGMA's socket mode: the board listens on a loopback port and names it on the command line.
TEST_F(Door32Call, ConnectingToTheBoardsPort) {
  LoopbackBoard listening;
  const std::string word = GiveDoor32Sys(Door32Sys("2", "-1", "ENiGMA 0.0.12", "45", "\n"));
  PtyProgram door({.args = {"LAGOON.CFG", "CONNECT:" + std::to_string(listening.Port()), word},
                   .folder = folder.path(),
                   .env = {}});
  const int connection = listening.Accept(door, kWaitMs);
  ASSERT_GE(connection, 0) << door.screen().Dump();
  SocketCaller caller({}, connection);
  ASSERT_TRUE(caller.WaitFor(door, kMenuPrompt, kWaitMs)) << caller.screen().Dump();
  EXPECT_EQ(caller.Raw().find('\xff'), std::string::npos) << "no telnet unless asked for";
  caller.Send("q");
  EXPECT_TRUE(caller.WaitClosed(door, kWaitMs));
  EXPECT_EQ(door.WaitExit(kWaitMs), 0);
  ExpectFileAsTheBoardWroteIt();
}

}  // namespace
}  // namespace gatepost::testing
