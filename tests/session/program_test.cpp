#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gatepost/comm.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_init.h>
#include <gatepost/exit_code.h>
#include <gatepost/program.h>
#include <gatepost/runtime_error.h>

#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/serial/comm_control.h"
#include "tests/support/door_test.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

// How a run of the door in a child process ended, and what its terminal saw.
struct Outcome {
  int status = -1;
  std::string output;
  termios before{};
  termios after{};
};

constexpr tcflag_t kCookedFlags = ICANON | ECHO | ISIG;

// Runs RunDoor in a child process whose standard input and output are a pseudo-terminal (or
// pipes when `terminal` is false), on a fake clock so that every pause passes at once. The
// arguments follow the program's name.
Outcome RunDoorInChild(void (*entry)(), bool terminal = true,
                       const std::vector<std::string>& args = {}) {
  Outcome outcome;
  int master = -1;
  int slave = -1;
  int pipeOut[2] = {-1, -1};
  if (terminal) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) return outcome;
    ::tcgetattr(master, &outcome.before);
  } else if (::pipe(pipeOut) != 0) {
    return outcome;
  }
  ::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(terminal ? slave : devNull, STDIN_FILENO);
    ::dup2(terminal ? slave : pipeOut[1], STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    static FakeClock clock;
    ResetRun(Platform{.clock = &clock});  // as at program start: no caller line has been held
    std::vector<std::string> words{"lagoon"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
      argv.push_back(word.data());
    argv.push_back(nullptr);
    ::_exit(RunDoor(static_cast<int>(words.size()), argv.data(), entry));
  }
  if (terminal) {
    ::close(slave);
  } else {
    ::close(pipeOut[1]);
  }
  int reading = terminal ? master : pipeOut[0];
  bool exited = false;
  for (;;) {
    pollfd readable{reading, POLLIN, 0};
    if (::poll(&readable, 1, 50) > 0) {
      char buffer[4096];
      ssize_t count = ::read(reading, buffer, sizeof buffer);
      if (count > 0) {
        outcome.output.append(buffer, static_cast<std::size_t>(count));
        continue;
      }
    }
    if (exited) break;
    exited = ::waitpid(child, &outcome.status, WNOHANG) == child;
  }
  if (terminal) ::tcgetattr(master, &outcome.after);
  ::close(reading);
  return outcome;
}

void SetCodeFromTerminalMode() {
  termios modes{};
  ::tcgetattr(STDIN_FILENO, &modes);
  SetExitCode((modes.c_lflag & kCookedFlags) == 0 ? 21 : 22);
}
void EndWithCodeThree() {
  SetExitCode(3);
  EndProgram();
}
void FailWithFileNotFound() {
  RaiseError(kFileNotFound);
}
void FailWithALibraryError() {
  throw std::logic_error("the wall's file holds no line 12");
}
void Terminated() {
  ::raise(SIGTERM);
}
void Interrupted() {
  ::raise(SIGINT);
}
void HungUp() {
  ::raise(SIGHUP);
}
void WriteToTheConsole() {
  Console().Write("visible");
}
void StartAndForgetTheExit() {
  DoorInit();
  CloseConfigurationFile();
}
void StartAndExit() {
  StartAndForgetTheExit();
  DoorExit("N");
}

class ProgramTest : public DoorTest {
 protected:
  void ExpectTerminalPutBack(const Outcome& run) {
    EXPECT_NE(run.output.find("\x1b[1;23r"), std::string::npos);
    // The terminal's output processing turns the sequence's last LF into CR LF.
    std::string_view finishing = LocalConsole::FinishSequence();
    finishing.remove_suffix(1);
    std::size_t finish = run.output.rfind(finishing);
    ASSERT_NE(finish, std::string::npos) << ::testing::PrintToString(run.output);
    EXPECT_EQ(run.after.c_lflag & kCookedFlags, run.before.c_lflag & kCookedFlags);
    EXPECT_EQ(run.after.c_iflag, run.before.c_iflag);
  }
};

TEST_F(ProgramTest, TheDoorRunsInRawModeAndEndsWithItsCode) {
  Outcome run = RunDoorInChild(SetCodeFromTerminalMode);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 21);
  ExpectTerminalPutBack(run);
}

// A caller on standard input/output: the line the board left line-edited is raw before the
// door does anything, and goes back as it was found.
TEST_F(ProgramTest, TheCallersLineIsRawBeforeTheDoorStarts) {
  Outcome run = RunDoorInChild(SetCodeFromTerminalMode, true, {"LAGOON.CFG", "STDIO"});
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 21);
  EXPECT_EQ(run.after.c_lflag & kCookedFlags, run.before.c_lflag & kCookedFlags);
  EXPECT_EQ(run.after.c_iflag, run.before.c_iflag);
}

TEST_F(ProgramTest, EndingTheProgramGivesTheRecordedCode) {
  Outcome run = RunDoorInChild(EndWithCodeThree);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 3);
  ExpectTerminalPutBack(run);
}

TEST_F(ProgramTest, AnUntrappedFailureGoesToTheCoreTrap) {
  struct Case {
    void (*entry)();
    const char* message;
    int number;
    const char* cause;  // the line under the error's in the log
  } cases[] = {{FailWithFileNotFound, "File not found", 53, ""},
               {FailWithALibraryError, "Illegal Function Call", 5,
                "  the wall's file holds no line 12\r\n"}};
  for (const Case& c : cases) {
    Outcome run = RunDoorInChild(c.entry);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_NE(run.output.find(c.message), std::string::npos);
    EXPECT_NE(run.output.find("\xe2\x96\x88"), std::string::npos);  // the banner's blocks
    ExpectTerminalPutBack(run);
    const std::string log = ReadFile("GATEPOST.ERR");
    EXPECT_NE(log.find("ERROR #  " + std::to_string(c.number) + " "), std::string::npos);
    EXPECT_NE(log.find(c.cause), std::string::npos) << log;
    std::remove("GATEPOST.ERR");
  }
}

TEST_F(ProgramTest, SignalsPutTheTerminalBackBeforeTheDoorDies) {
  struct Case {
    void (*entry)();
    int signal;
  } cases[] = {{Terminated, SIGTERM}, {Interrupted, SIGINT}, {HungUp, SIGHUP}};
  for (const Case& c : cases) {
    Outcome run = RunDoorInChild(c.entry);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << c.signal;
    EXPECT_EQ(WTERMSIG(run.status), c.signal);
    ExpectTerminalPutBack(run);
  }
}

TEST_F(ProgramTest, WithoutATerminalTheLocalScreenGoesNowhere) {
  Outcome run = RunDoorInChild(WriteToTheConsole, false);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.output, "");
}

// The board's DOOR.SYS for a local logon, in a folder of its own with the configuration.
void PrepareBoardFolder(const std::string& folder) {
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::ofstream(folder + "/DOOR.SYS", std::ios::binary)
      << JoinCrLf(WithLines(DoorSysSample(), {{1, "COM0:"}, {2, "0"}}));
  std::ofstream(folder + "/door.cfg") << "DOOR.SYS\nLagoon Side BBS\nJane\nSysop\n";
}

// Runs the entry in the folder, started with its configuration.
Outcome RunInBoardFolder(void (*entry)(), const std::string& folder) {
  char* previous = ::getcwd(nullptr, 0);
  std::string back = previous;
  ::free(previous);
  if (::chdir(folder.c_str()) != 0) return {};
  Outcome run = RunDoorInChild(entry, true, {"door.cfg"});
  if (::chdir(back.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << back;
  return run;
}

TEST_F(ProgramTest, ADoorThatForgetsTheExitStillWritesTheDropFileBack) {
  PrepareBoardFolder("forgot");
  PrepareBoardFolder("exited");
  const std::string asTheBoardWroteIt = ReadFile("forgot/DOOR.SYS");
  // The write-back replaces the file: a new one stands under the name afterwards.
  const auto fileNumber = [](const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 ? info.st_ino : ino_t{0};
  };
  const ino_t forgotBefore = fileNumber("forgot/DOOR.SYS");
  const ino_t exitedBefore = fileNumber("exited/DOOR.SYS");
  Outcome forgot = RunInBoardFolder(StartAndForgetTheExit, "forgot");
  Outcome exited = RunInBoardFolder(StartAndExit, "exited");
  ASSERT_TRUE(WIFEXITED(forgot.status));
  ASSERT_TRUE(WIFEXITED(exited.status));
  EXPECT_EQ(WEXITSTATUS(forgot.status), WEXITSTATUS(exited.status));
  EXPECT_NE(fileNumber("forgot/DOOR.SYS"), forgotBefore);
  EXPECT_NE(fileNumber("exited/DOOR.SYS"), exitedBefore);
  // Nothing changed in the call: the board gets its bytes back, but for the time left should
  // the clock have turned a minute meanwhile.
  const auto withoutTime = [](std::string bytes) {
    std::vector<std::string> lines = SplitLines(bytes);
    lines.at(17).clear();
    lines.at(18).clear();
    return JoinCrLf(lines);
  };
  EXPECT_EQ(withoutTime(ReadFile("exited/DOOR.SYS")), withoutTime(asTheBoardWroteIt));
  EXPECT_EQ(withoutTime(ReadFile("forgot/DOOR.SYS")), withoutTime(asTheBoardWroteIt));
  ExpectTerminalPutBack(forgot);
}

}  // namespace
}  // namespace gatepost::testing
