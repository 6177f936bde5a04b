// Calls as today's Linux boards start them: a one-word alias, a PCBOARD.SYS with no PCBOARD.DAT
// (alone, or with a USERS.SYS beside it), a Unix socket to connect to, a DOOR32.SYS socket
// while standard input is /dev/null, and a terminal that never answers the door's probe.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "door/files.h"
#include "tests/support/binary_fixtures.h"
#include "tests/support/drop_file_samples.h"
#include "tests/support/loopback_board.h"
#include "tests/support/pty_program.h"
#include "tests/support/screen.h"
#include "tests/support/socket_caller.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";
constexpr int kWaitMs = 20000;

int Int16At(const std::string& bytes, std::size_t offset) {
  int value = static_cast<unsigned char>(bytes[offset]) |
              static_cast<unsigned char>(bytes[offset + 1]) << 8;
  return value >= 0x8000 ? value - 0x10000 : value;
}

// The bytes with the two bytes at each offset taken out.
std::string Without(std::string bytes, std::initializer_list<std::size_t> offsets) {
  for (std::size_t offset : offsets)
    bytes.replace(offset, 2, "..");
  return bytes;
}

class BoardHandover : public ::testing::Test {
 protected:
  void Configure(const std::string& dropFile) {
    folder.Write("LAGOON.CFG", folder.path() + "/" + dropFile + "\nLagoon Board\nSam\nSysop\n");
  }

  // The caller picks Q at the menu and the door ends well.
  void Quit(PtyProgram& door) {
    door.Type("Q");
    EXPECT_EQ(door.WaitExit(kWaitMs), 0) << door.screen().Dump();
    EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
  }

  TempFolder folder{true};
};

// Synchronet's aliases are one word.
TEST_F(BoardHandover, AOneWordAliasIsGreetedByName) {
  folder.Write("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{1, "COM1:"}, {10, "QuizAda"}})));
  folder.Write("HELLO.CFG", folder.path() + "/DOOR.SYS\nHello Board\nSam\nSysop\n");
  PtyProgram door({.args = {"HELLO.CFG", "STDIO"},
                   .folder = folder.path(),
                   .env = {},
                   .callerOnTerminal = true,
                   .callerAnswers = true},
                  HELLO_DOOR_BINARY);
  EXPECT_TRUE(door.WaitFor("Hello, QuizAda!", kWaitMs)) << door.screen().Dump();
  door.Type("\r");
  EXPECT_EQ(door.WaitExit(kWaitMs), 0) << door.screen().Dump();
}

// Synchronet writes PCBOARD.SYS with USERS.SYS beside it, WWIV PCBOARD.SYS alone with seconds
// in its minute fields; neither writes a PCBOARD.DAT.
TEST_F(BoardHandover, APcboardSysWithoutPcboardDatReachesTheMenu) {
  for (bool usersSys : {true, false}) {
    SCOPED_TRACE(usersSys ? "with USERS.SYS" : "alone");
    PcbSysFields pcb;
    pcb.baudRate = "Telne";
    pcb.comPort = '1';
    pcb.timeOfCallMinutes = MinuteOfDayNow();
    pcb.minutesLeft = usersSys ? 60 : 3600;
    pcb.minutesUsed = usersSys ? 0 : 60;
    const std::string board = PcboardSysBytes(pcb, std::string(16, ' '));
    folder.Write("PCBOARD.SYS", board);
    UsersSysFields users;
    const std::string usersBytes = UsersSysBytes(users);
    if (usersSys) folder.Write("USERS.SYS", usersBytes);
    Configure("PCBOARD.SYS");
    PtyProgram door({.args = {"LAGOON.CFG", "STDIO"},
                     .folder = folder.path(),
                     .env = {},
                     .callerOnTerminal = true,
                     .callerAnswers = true});
    ASSERT_TRUE(door.WaitFor(kMenuPrompt, kWaitMs)) << door.screen().Dump();
    Quit(door);
    const std::string written = folder.Read("PCBOARD.SYS");
    EXPECT_EQ(Without(written, {54, 109}), Without(board, {54, 109}));
    const int left = Int16At(written, 109);
    if (usersSys) {
      EXPECT_TRUE(left >= 58 && left <= 60) << left;
      EXPECT_EQ(folder.Read("USERS.SYS").size(), usersBytes.size());
      ::unlink((folder.path() + "/USERS.SYS").c_str());
    } else {
      EXPECT_TRUE(left >= 3480 && left <= 3600 && left % 60 == 0) << left;
    }
  }
}

TEST_F(BoardHandover, ConnectToTheBoardsUnixSocket) {
  const std::string path = folder.path() + "/node1.sock";
  LoopbackBoard board(path);  // as WWIV's "Listen UNIX Socket" does
  ASSERT_TRUE(board.Listening());
  folder.Write("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{1, "COM1"}})));
  Configure("DOOR.SYS");
  PtyProgram door({.args = {"LAGOON.CFG", "CONNECT:" + path}, .folder = folder.path(), .env = {}});
  const int connection = board.Accept(door, kWaitMs);
  ASSERT_GE(connection, 0) << door.screen().Dump();
  SocketCaller caller({}, connection);
  ASSERT_TRUE(caller.WaitFor(door, kMenuPrompt, kWaitMs)) << caller.screen().Dump();
  EXPECT_EQ(door.screen().Row(24).find("(LOCAL)"), std::string::npos) << door.screen().Dump();
  caller.Send("q");
  EXPECT_TRUE(caller.WaitClosed(door, kWaitMs));
  EXPECT_EQ(door.WaitExit(kWaitMs), 0);
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

// WWIV left at its "DOOR32 (Socket)" mode while the chain says STDIO: standard input is
// /dev/null, the caller is on the socket DOOR32.SYS names.
TEST_F(BoardHandover, StdioOnDevNullTakesTheDoor32SysSocket) {
  SocketCaller caller({.telnet = true});
  const std::string door32 = "0\n" + std::to_string(caller.DoorEnd()) +
                             "\n38400\nWWIV 5.9\n1\nAda Quiz\nQUIZADA\n50\n3600\n1\n1\n";
  folder.Write("door32.sys", door32);
  Configure("door32.sys");
  PtyProgram door({.args = {"LAGOON.CFG", "STDIO"},
                   .folder = folder.path(),
                   .env = {},
                   .stdinFromDevNull = true});
  caller.LetGoOfDoorEnd();
  ASSERT_TRUE(caller.WaitFor(door, kMenuPrompt, kWaitMs)) << caller.screen().Dump();
  caller.Send("q");
  EXPECT_TRUE(caller.WaitClosed(door, kWaitMs));
  EXPECT_EQ(door.WaitExit(kWaitMs), 0);
  EXPECT_EQ(folder.Read("door32.sys"), door32);
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

TEST_F(BoardHandover, StdioOnDevNullWithNoOtherLineSaysWhy) {
  folder.Write("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{1, "COM1:"}})));
  Configure("DOOR.SYS");
  PtyProgram door({.args = {"LAGOON.CFG", "STDIO"},
                   .folder = folder.path(),
                   .env = {},
                   .stdinFromDevNull = true});
  door.WaitExit(kWaitMs);
  const std::string log = folder.Read("GATEPOST.ERR");
  EXPECT_NE(log.find("ERROR #  68"), std::string::npos) << log;
  EXPECT_NE(log.find("/dev/null"), std::string::npos) << log;
}

// C-Kermit and netcat never answer the cursor-position request.
TEST_F(BoardHandover, ASilentTerminalPlaysWhenTheDropFileSaysAnsi) {
  for (const char* graphics : {"GR", "NG"}) {
    SCOPED_TRACE(graphics);
    folder.Write("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{1, "COM1:"}, {20, graphics}})));
    Configure("DOOR.SYS");
    PtyProgram door({.args = {"LAGOON.CFG", "STDIO"},
                     .folder = folder.path(),
                     .env = {},
                     .callerOnTerminal = true,
                     .callerAnswers = false});
    if (std::string(graphics) == "GR") {
      ASSERT_TRUE(door.WaitFor(kMenuPrompt, kWaitMs)) << door.screen().Dump();
      Quit(door);
    } else {
      EXPECT_TRUE(door.WaitFor("This Door requires ANSI.SYS compatibility!", kWaitMs))
          << door.screen().Dump();
      door.WaitExit(kWaitMs);
    }
  }
}

}  // namespace
}  // namespace gatepost::testing
