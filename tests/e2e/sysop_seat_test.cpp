// The sysop's seat during a remote call: the caller on the door's standard input/output (a
// pseudo-terminal), gatepost-sysop on a second one. It lists the call, attaches and shows the
// caller's screen with the status bar, its keys act as at the door's console, and whatever a
// client of the socket does, the call goes on.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "door/seat/run_folder.h"
#include "door/seat/seat_protocol.h"
#include "tests/support/pty_program.h"
#include "tests/support/read_until_quiet.h"
#include "tests/support/remote_board.h"
#include "tests/support/screen.h"
#include "tests/support/socket_caller.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";
constexpr const char* kPressEnter = "Press <ENTER> to Continue";
constexpr const char* kF8 = "\x1b[19~";
constexpr const char* kF10 = "\x1b[21~";

class SysopSeat : public RemoteCall {
 protected:
  std::string RunDir() const { return folder.path() + "/run"; }
  std::string Env() const { return "GATEPOST_RUN_DIR=" + RunDir(); }
  std::string NodeSocket() const { return RunDir() + "/" + NodeSocketName(1); }

  // A STDIO call at the main menu.
  PtyProgram& StartCall() {
    caller_ = StartDoor(folder.path());
    return *caller_;
  }

  // A STDIO call of the LAGOON.CFG in the folder, at the main menu.
  std::unique_ptr<PtyProgram> StartDoor(const std::string& where) {
    auto door = std::make_unique<PtyProgram>(
        ProgramOptions{.args = {"LAGOON.CFG", "STDIO"},
                       .folder = where,
                       .env = {Env(), "SHELL=/bin/sh", "PS1=seat-shell$ "},
                       .callerOnTerminal = true});
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (door->output().find("\x1b[6n") == std::string::npos &&
           std::chrono::steady_clock::now() < end && door->Running()) {
      door->Pump(20);
    }
    door->Type("\x1b[1;1R");
    EXPECT_TRUE(door->WaitFor(kMenuPrompt, 15000)) << door->screen().Dump();
    return door;
  }

  std::unique_ptr<PtyProgram> Sysop(std::vector<std::string> args, unsigned short rows = 25) {
    return std::make_unique<PtyProgram>(
        ProgramOptions{
            .args = std::move(args), .folder = folder.path(), .env = {Env()}, .rows = rows},
        SYSOP_BINARY);
  }

  // The call ends the board's way: the caller quits, the drop file comes back, no socket stays.
  void ExpectCallEndsNormally() {
    caller_->Type("Q");
    EXPECT_EQ(caller_->WaitExit(20000), 0) << caller_->screen().Dump();
    ExpectDoorSysWrittenBack();
    EXPECT_TRUE(NodeSockets(RunDir()).empty());
  }

  std::unique_ptr<PtyProgram> caller_;
};

TEST_F(SysopSeat, ListsAttachesChatsBothWaysAndDetachesWhileTheCallGoesOn) {
  // A socket left by a door that died is swept by the next one.
  ASSERT_EQ(::mkdir(RunDir().c_str(), 0700), 0);
  {
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = RunDir() + "/" + NodeSocketName(9);
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
  }
  PtyProgram& caller = StartCall();
  EXPECT_EQ(NodeSockets(RunDir()), std::vector<std::string>{NodeSocketName(1)});

  auto list = Sysop({});
  EXPECT_EQ(list->WaitExit(), 0);
  EXPECT_TRUE(list->screen().Contains("node 1")) << list->screen().Dump();
  EXPECT_TRUE(list->screen().Contains("Ann Caller")) << list->screen().Dump();
  EXPECT_TRUE(list->screen().Contains("stdio")) << list->screen().Dump();

  auto sysop = Sysop({"1"});
  // The screen as the door drew it, and the status bar the door draws for its console.
  ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();
  EXPECT_EQ(sysop->screen().Row(20), caller.screen().Row(20));
  EXPECT_NE(sysop->screen().Row(24).find("Ann Caller"), std::string::npos)
      << sysop->screen().Dump();
  EXPECT_NE(sysop->screen().Row(25).find("HOME=Help"), std::string::npos) << sysop->screen().Dump();

  // Live: the caller's key shows on the sysop's screen.
  caller.Type("h");
  ASSERT_TRUE(sysop->WaitFor(kPressEnter)) << sysop->screen().Dump();
  caller.Type("\r");
  ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();

  // F10: the sysop's words reach the caller, the caller's the sysop.
  sysop->Type(kF10);
  ASSERT_TRUE(caller.WaitFor("Sysop CHAT active")) << caller.screen().Dump();
  sysop->Type("Ahoy from the sysop");
  EXPECT_TRUE(caller.WaitFor("Ahoy from the sysop")) << caller.screen().Dump();
  // The caller's Backspace (DEL) erases on both sides.
  caller.Type("Hello from the callex\x7fr");
  EXPECT_TRUE(sysop->WaitFor("Hello from the caller")) << sysop->screen().Dump();
  // Esc: both screens show the menu again, as the chat found it.
  sysop->Type("\x1b");
  EXPECT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.screen().Dump();
  EXPECT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();
  EXPECT_FALSE(caller.screen().Contains("Hello from the caller")) << caller.screen().Dump();
  EXPECT_EQ(sysop->screen().Row(20), caller.screen().Row(20));

  sysop->Type("\x1d");
  EXPECT_EQ(sysop->WaitExit(), 0);
  EXPECT_TRUE(sysop->screen().Contains("Detached from node 1")) << sysop->screen().Dump();
  caller.Type("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.screen().Dump();
  ExpectCallEndsNormally();
}

// Every cell alike, and the cursor.
// The bar's minutes left (row 25, columns 70-73) count from each door's own start: two doors
// started seconds apart may show minutes one apart.
bool MinutesLeftField(int row, int col) {
  return row == 25 && col >= 70 && col <= 73;
}

bool DigitOrBlank(const std::string& text) {
  return text == " " || (text.size() == 1 && text[0] >= '0' && text[0] <= '9');
}

void ExpectSameScreen(const Screen& expected, const Screen& shown, const std::string& when) {
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const ScreenCell a = expected.Cell(row, col);
      const ScreenCell b = shown.Cell(row, col);
      if (MinutesLeftField(row, col)) {
        ASSERT_TRUE(DigitOrBlank(a.text) && DigitOrBlank(b.text) && a.bg == b.bg)
            << when << " at " << row << "," << col << "\n"
            << expected.Dump() << "\n---\n"
            << shown.Dump();
        continue;
      }
      ASSERT_TRUE(a.text == b.text && a.bg == b.bg &&
                  (a.text == " " || (a.fg == b.fg && a.blink == b.blink)))
          << when << " at " << row << "," << col << "\n"
          << expected.Dump() << "\n---\n"
          << shown.Dump();
    }
  }
  EXPECT_EQ(shown.CursorRow(), expected.CursorRow()) << when;
  EXPECT_EQ(shown.CursorCol(), expected.CursorCol()) << when;
}

// Two calls played key for key. One door has a terminal of its own for its console, so its
// drawing is followed all along; the other has none and nobody attached, so nobody follows it
// until a terminal attaches at each step (and leaves again). That latecomer must be shown, cell
// by cell, what a terminal attaching to the followed door is shown.
TEST_F(SysopSeat, ATerminalAttachingToAnUnwatchedDoorSeesWhatAWatchedOneShows) {
  TempFolder watchedFolder(true);
  watchedFolder.Write("DOOR.SYS", folder.Read("DOOR.SYS"));
  watchedFolder.Write("LAGOON.CFG", watchedFolder.path() + "/DOOR.SYS\nLagoon Board\nSam\nSysop\n");
  SocketCaller watchedCaller;
  PtyProgram watched({.args = {"LAGOON.CFG", "SOCKET:" + std::to_string(watchedCaller.DoorEnd())},
                      .folder = watchedFolder.path(),
                      .env = {Env()}});
  watchedCaller.LetGoOfDoorEnd();
  ASSERT_TRUE(watchedCaller.WaitFor(watched, kMenuPrompt, 15000)) << watched.screen().Dump();
  PtyProgram& unwatched = StartCall();

  struct Step {
    const char* keys;
    const char* shows;  // on the callers' screens once the keys are taken
  } steps[] = {
      {"", kMenuPrompt},  {"h", kPressEnter},  {"\r", kMenuPrompt},     {"x", "Invalid selection"},
      {"s", kPressEnter}, {"\r", kMenuPrompt}, {"1", "leaves the set"}, {"q", "Leave this set"},
  };
  for (const Step& step : steps) {
    const std::string when = std::string("after \"") + step.keys + "\"";
    watchedCaller.Send(step.keys);
    ASSERT_TRUE(watchedCaller.WaitFor(watched, step.shows, 10000)) << when;
    unwatched.Type(step.keys);
    ASSERT_TRUE(unwatched.WaitFor(step.shows)) << when << unwatched.screen().Dump();
    // What the doors draw after the text the step waits for.
    watched.Pump(300);
    unwatched.Pump(300);

    auto seen = Sysop({"1." + std::to_string(watched.pid())});
    auto late = Sysop({"1." + std::to_string(unwatched.pid())});
    ASSERT_TRUE(seen->WaitFor(step.shows)) << when << seen->screen().Dump();
    ASSERT_TRUE(late->WaitFor(step.shows)) << when << late->screen().Dump();
    seen->Pump(300);
    late->Pump(300);
    // A minute turned between the two: both bars show the next one.
    if (seen->screen().Row(25) != late->screen().Row(25)) {
      seen->Pump(1500);
      late->Pump(1500);
    }
    ExpectSameScreen(seen->screen(), late->screen(), when);
    if (HasFatalFailure()) return;
    for (auto* sysop : {seen.get(), late.get()}) {
      sysop->Type("\x1d");
      EXPECT_EQ(sysop->WaitExit(), 0) << when;
    }
  }
  unwatched.HangUp();
  EXPECT_NE(unwatched.WaitExit(), -1);
}

TEST_F(SysopSeat, F8FromTheAttachedTerminalSendsTheCallerBack) {
  PtyProgram& caller = StartCall();
  auto first = Sysop({"1"});
  auto second = Sysop({"1"});
  ASSERT_TRUE(first->WaitFor(kMenuPrompt)) << first->screen().Dump();
  ASSERT_TRUE(second->WaitFor(kMenuPrompt)) << second->screen().Dump();
  first->Type(kF8);
  EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
  ExpectDoorSysOfTheCall();
  for (auto* sysop : {first.get(), second.get()}) {
    EXPECT_EQ(sysop->WaitExit(), 0);
    EXPECT_TRUE(sysop->screen().Contains("The call on node 1 has ended")) << sysop->screen().Dump();
  }
  EXPECT_TRUE(NodeSockets(RunDir()).empty());
}

// F9 from the attached terminal turns the local display off: the attached view shows what the
// console shows then, nothing of the call, and the status bar again once it is back on.
TEST_F(SysopSeat, F9TurnsTheLocalDisplayOffForTheAttachedViewToo) {
  PtyProgram& caller = StartCall();
  auto sysop = Sysop({"1"});
  ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();
  sysop->Type("\x1b[20~");
  sysop->Pump(1000);
  caller.Type("h");
  ASSERT_TRUE(caller.WaitFor(kPressEnter)) << caller.screen().Dump();
  sysop->Pump(1000);
  EXPECT_FALSE(sysop->screen().Contains(kPressEnter)) << sysop->screen().Dump();
  EXPECT_FALSE(sysop->screen().Contains("Ann Caller")) << sysop->screen().Dump();
  sysop->Type("\x1b[20~");
  ASSERT_TRUE(sysop->WaitFor("Ann Caller")) << sysop->screen().Dump();
  caller.Type("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.screen().Dump();
  ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();
  ExpectCallEndsNormally();
}

TEST_F(SysopSeat, F5RunsTheShellOnTheAttachedTerminalNeverOnTheCallersLine) {
  PtyProgram& caller = StartCall();
  auto sysop = Sysop({"1"});
  ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();
  sysop->Type("\x1b[15~");
  ASSERT_TRUE(caller.WaitFor("Sysop has exited to DOS")) << caller.screen().Dump();
  ASSERT_TRUE(sysop->WaitFor("seat-shell$")) << sysop->screen().Dump();
  sysop->Type("echo shell-$((6*7))\r");
  ASSERT_TRUE(sysop->WaitFor("shell-42")) << sysop->screen().Dump();
  sysop->Type("exit\r");
  ASSERT_TRUE(caller.WaitFor("I'm back")) << caller.screen().Dump();
  ASSERT_TRUE(sysop->WaitFor("I'm back")) << sysop->screen().Dump();
  EXPECT_FALSE(sysop->screen().Contains("shell-42")) << sysop->screen().Dump();
  EXPECT_EQ(caller.output().find("shell-"), std::string::npos);
  caller.Type("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.screen().Dump();
  ExpectCallEndsNormally();
}

// Every way out removes the socket: the caller hanging up, the board's SIGTERM, a signal the
// door dies of.
TEST_F(SysopSeat, TheSocketGoesWithTheDoorWhicheverWayItEnds) {
  struct Case {
    const char* name;
    int signal;  // 0: the caller hangs up
  } cases[] = {{"hang-up", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  for (const Case& test : cases) {
    PtyProgram& caller = StartCall();
    ASSERT_EQ(NodeSockets(RunDir()).size(), 1u) << test.name;
    if (test.signal == 0) {
      caller.HangUp();
    } else {
      ::kill(caller.pid(), test.signal);
    }
    EXPECT_NE(caller.WaitExit(), -1) << test.name;
    EXPECT_TRUE(NodeSockets(RunDir()).empty()) << test.name;
  }
}

// A run folder anyone may write to could hold another's socket: no socket, the reason in
// GATEPOST.ERR, and the call goes on.
TEST_F(SysopSeat, ARunFolderOthersMayWriteLeavesTheCallWithoutASocket) {
  ASSERT_EQ(::mkdir(RunDir().c_str(), 0700), 0);
  ASSERT_EQ(::chmod(RunDir().c_str(), 0777), 0);
  PtyProgram& caller = StartCall();
  EXPECT_TRUE(NodeSockets(RunDir()).empty());
  caller.Type("Q");
  EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
  ExpectDoorSysOfTheCall();
  const std::string log = folder.Read("GATEPOST.ERR");
  EXPECT_NE(log.find("No sysop socket: " + RunDir() + ": others can write to it"),
            std::string::npos)
      << log;
}

TEST_F(SysopSeat, ASmallTerminalIsToldTheSizeItNeeds) {
  StartCall();
  auto sysop = Sysop({"1"}, 24);
  EXPECT_EQ(sysop->WaitExit(), 1);
  EXPECT_TRUE(sysop->screen().Contains("at least 80x25; this one is 80x24"))
      << sysop->screen().Dump();
  ExpectCallEndsNormally();
}

// Two doors on one node (a board that gave both the same number) are told apart by their
// process ids: the list names both, N.PID picks one, and N alone asks which.
TEST_F(SysopSeat, TwoDoorsOnOneNodeAreToldApartByTheirProcessIds) {
  PtyProgram& first = StartCall();
  TempFolder otherFolder(true);
  otherFolder.Write("DOOR.SYS", folder.Read("DOOR.SYS"));
  otherFolder.Write("LAGOON.CFG", otherFolder.path() + "/DOOR.SYS\nLagoon Board\nSam\nSysop\n");
  std::unique_ptr<PtyProgram> second = StartDoor(otherFolder.path());
  const std::string firstDoor = "1." + std::to_string(first.pid());
  const std::string secondDoor = "1." + std::to_string(second->pid());

  auto list = Sysop({});
  EXPECT_EQ(list->WaitExit(), 0);
  EXPECT_TRUE(list->screen().Contains("node " + firstDoor)) << list->screen().Dump();
  EXPECT_TRUE(list->screen().Contains("node " + secondDoor)) << list->screen().Dump();

  // N.PID: the second door, whose caller's key shows while the first stays at its menu.
  auto sysop = Sysop({secondDoor});
  ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();
  second->Type("h");
  EXPECT_TRUE(sysop->WaitFor(kPressEnter)) << sysop->screen().Dump();
  second->Type("\r");
  sysop->Type("\x1d");
  EXPECT_EQ(sysop->WaitExit(), 0);

  // N alone: the sysop is asked, and types the first door's process id.
  auto asked = Sysop({"1"});
  ASSERT_TRUE(asked->WaitFor("Which one?")) << asked->screen().Dump();
  EXPECT_TRUE(asked->screen().Contains(firstDoor)) << asked->screen().Dump();
  EXPECT_TRUE(asked->screen().Contains(secondDoor)) << asked->screen().Dump();
  asked->Type(std::to_string(first.pid()) + "\r");
  ASSERT_TRUE(asked->WaitFor(kMenuPrompt)) << asked->screen().Dump();
  first.Type("h");
  EXPECT_TRUE(asked->WaitFor(kPressEnter)) << asked->screen().Dump();
  first.Type("\r");
  asked->Type("\x1d");
  EXPECT_EQ(asked->WaitExit(), 0);

  // A process id that is no door of the node.
  auto wrong = Sysop({"1.999999999"});
  EXPECT_EQ(wrong->WaitExit(), 1);
  EXPECT_TRUE(wrong->screen().Contains("no door with process id 999999999 runs on node 1"))
      << wrong->screen().Dump();

  second->Type("Q");
  EXPECT_EQ(second->WaitExit(20000), 0) << second->screen().Dump();
  ExpectCallEndsNormally();
}

// Another user reaches the socket only where the sysop opened it up by hand; the door still
// checks who is calling and says no.
TEST_F(SysopSeat, AnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  StartCall();
  ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
  ASSERT_EQ(::chmod(RunDir().c_str(), 0711), 0);
  ASSERT_EQ(::chmod(NodeSocket().c_str(), 0666), 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    const int fd = ConnectSocket(NodeSocket());
    if (fd < 0) ::_exit(3);
    // The door may refuse and close before the hello is written: the refusal is still there
    // to read, and the write's failure is no signal.
    const std::string hello = EncodeSeatMessage(SeatMessage::kHello, SeatHelloPayload('A'));
    const ssize_t ignored = ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
    (void)ignored;
    // The door closes the socket once it has said no.
    const std::string answer = ReadUntilQuiet(fd, -1);
    if (::write(pipeFds[1], answer.data(), answer.size()) < 0) ::_exit(5);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // Read until the child closes its end, however slow it is: it never writes to a closed pipe.
  const std::string answer = ReadUntilQuiet(pipeFds[0], -1);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  SeatReader reader;
  reader.Append(answer);
  SeatFrame frame;
  ASSERT_EQ(reader.Next(frame), SeatReader::Result::kMessage) << answer;
  EXPECT_EQ(frame.type, SeatMessage::kRefused);
  EXPECT_NE(frame.payload.find("user 65534 may not attach"), std::string::npos) << frame.payload;
  ExpectCallEndsNormally();
}

TEST_F(SysopSeat, GarbageHalfMessagesFloodsAndSilenceNeitherBlockTheCallNorAnAttachedSysop) {
  PtyProgram& caller = StartCall();
  auto sysop = Sysop({"1"});
  ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();

  const int garbage = ConnectSocket(NodeSocket());
  const int half = ConnectSocket(NodeSocket());
  const int silent = ConnectSocket(NodeSocket());
  const int unread = ConnectSocket(NodeSocket());
  const int flood = ConnectSocket(NodeSocket());
  ASSERT_GE(flood, 0);
  ASSERT_GE(garbage, 0);
  ASSERT_GE(half, 0);
  ASSERT_GE(silent, 0);
  ASSERT_GE(unread, 0);
  const std::string junk = "GET / HTTP/1.0\r\n\r\n";
  ASSERT_GT(::write(garbage, junk.data(), junk.size()), 0);
  const std::string hello = EncodeSeatMessage(SeatMessage::kHello, SeatHelloPayload('A'));
  ASSERT_GT(::write(half, hello.data(), 3), 0);
  ::close(half);
  // Attached, it never reads what the door sends.
  ASSERT_GT(::write(unread, hello.data(), hello.size()), 0);
  // Keys that make no key, far more than the door takes in at once, sent as fast as it goes.
  std::string keys = hello;
  while (keys.size() < 256 * 1024)
    keys += EncodeSeatMessage(SeatMessage::kKeys, "\x1b[99~\x1b[98~\x1b[97~");
  ::fcntl(flood, F_SETFL, O_NONBLOCK);
  ASSERT_GT(::write(flood, keys.data(), keys.size()), 0);
  // The door closes the garbage's connection.
  ReadUntilQuiet(garbage, 3000);
  char byte = 0;
  EXPECT_EQ(::recv(garbage, &byte, 1, MSG_DONTWAIT), 0);

  // The call and the attached sysop go on through a lot of drawing.
  for (int round = 0; round < 3; ++round) {
    caller.Type("h");
    ASSERT_TRUE(caller.WaitFor(kPressEnter)) << caller.screen().Dump();
    ASSERT_TRUE(sysop->WaitFor(kPressEnter)) << sysop->screen().Dump();
    caller.Type("\r");
    ASSERT_TRUE(caller.WaitFor(kMenuPrompt)) << caller.screen().Dump();
    ASSERT_TRUE(sysop->WaitFor(kMenuPrompt)) << sysop->screen().Dump();
  }
  ::close(flood);
  ::close(garbage);
  ::close(silent);
  ::close(unread);
  ExpectCallEndsNormally();
}

}  // namespace
}  // namespace gatepost::testing
