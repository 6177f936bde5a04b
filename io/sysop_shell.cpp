#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/sysop_keys.h>
#include <gatepost/time_of_day.h>

#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_terminal.h"
#include "door/lowlevel/output_gathering.h"
#include "door/lowlevel/wait_sources.h"
#include "door/seat/sysop_seat.h"
#include "io/screens_kept.h"

namespace gatepost {

namespace {

// COMSPEC where a sysop set one, else the login shell, else the system's.
std::string ShellPath() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

// A shell with job control may leave another process group in the terminal's foreground;
// the door takes it back so that it is not stopped at its next write.
void TakeForegroundBack(pid_t group) {
  int fd = STDIN_FILENO;
  if (group <= 0 || ::isatty(fd) == 0 || ::tcgetpgrp(fd) == group) return;
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &previous);
  ::tcsetpgrp(fd, group);
  sigaction(SIGTTOU, &previous, nullptr);
}

// In the child: only async-signal-safe calls. The shell gets the terminal (`terminal`, when
// it is not the door's own, becomes its controlling one) and nothing else of the door's (the
// caller's line stays with the door). A failed start is reported through the close-on-exec
// pipe.
[[noreturn]] void StartShell(char* const argv[], int report, int terminal) {
  if (terminal >= 0) {
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd)
      ::dup2(terminal, fd);
  }
  for (int number : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU})
    ::signal(number, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  static constexpr char kHowBack[] = "Type EXIT to return to the caller.\r\n";
  ssize_t shown = ::write(STDOUT_FILENO, kHowBack, sizeof kHowBack - 1);
  (void)shown;
  constexpr int kReportFd = 3;
  if (report != kReportFd) ::dup2(report, kReportFd);
  ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
  ::close_range(kReportFd + 1, ~0U, 0);
  ::execvp(argv[0], argv);
  int error = errno;
  ssize_t ignored = ::write(kReportFd, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

// The shell on an attached terminal: the door goes on serving the other terminals (not the
// caller, as for a shell at its own console) until it ends.
void WaitForLentShell(pid_t child) {
  FlushGatheredOutput();
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (ended < 0) return;  // waitpid then waits alone
  pollfd shell{ended, POLLIN, 0};
  while (PollWithWaitSources(&shell, 1, -1) <= 0) {
  }
  ::close(ended);
}

// Runs the shell (on `terminal` when it is not -1) and waits for it; returns the errno of a
// failed start, 0 otherwise.
int RunShell(const std::string& path, int terminal = -1) {
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t foreground =
      terminal < 0 && ::isatty(STDIN_FILENO) != 0 ? ::tcgetpgrp(STDIN_FILENO) : -1;

  pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    StartShell(argv, report[1], terminal);
  }
  int error = child < 0 ? errno : 0;
  ::close(report[1]);
  if (child > 0) {
    int startError = 0;
    ssize_t got;
    do {
      got = ::read(report[0], &startError, sizeof startError);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof startError)) error = startError;
    if (terminal >= 0 && error == 0) WaitForLentShell(child);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(report[0]);
  TakeForegroundBack(foreground);
  return error;
}

void TellCallerSysopLeft() {
  NewLines(1);
  Display("Sysop has exited to DOS ...", 12, 0, 0, 0, 0, 0, 1);
  NewLines(1);
}

void WelcomeBack() {
  LocalConsole& console = Console();
  // The shell had all 25 rows; with the local display off the screen stays blank and the
  // cursor hidden, as the display toggle left them.
  console.ClearWholeScreen();
  if (Door.ScreenOn != -1) {
    console.SetWindow(1, 25);
    console.ShowCursor(false);
  }
  Door.LastKeyTime = SecondsNow();
  ClearScreen(0);
  NewLines(2);
  Display("I'm back. Thanks for waiting!", 11, 0, 0, 0, 0, 0, 1, 1);
  NewLines(1);
  Display("Press ENTER to continue", 11, 0, 0, 0, 0, 0, 1, 1);
}

// A caller reads the welcome and answers it with Enter (a local player is the sysop, back
// already); then both screens are drawn again as the shell found them. An Esc that ends a chat
// meanwhile still ends it.
void BackToThePrompt(ScreensTaken& before) {
  bool chatEnds = false;
  if (Door.LocalMode == 0) {
    Door.SkipNewLine = 1;
    GetInput(0, 0, 0, 0);
    chatEnds = Door.InputText == "\x1b";
  }
  before.DrawAgain();
  if (chatEnds) Door.InputText = "\x1b";
}

// The shell on a pseudo-terminal whose master side the attached terminal takes; the door's
// own screen stays as it is.
void ShellOnAttachedTerminal(ScreensTaken& before) {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  TellCallerSysopLeft();
  FlushGatheredOutput();
  const bool lent = LendToAttachedTerminal(master);
  ::close(master);
  if (lent) RunShell(ShellPath(), slave);
  ::close(slave);
  AttachedTerminalBack();
  WelcomeBack();
  BackToThePrompt(before);
}

}  // namespace

void SysopShell() {
  Guarded(TrapGroup::Core, [] {
    LocalConsole& console = Console();
    ScreensTaken before;
    if (AttachedTerminalTyping()) {
      ShellOnAttachedTerminal(before);
      return;
    }
    // Without a local terminal (a board that gives the door none) a shell has nowhere to
    // run, and the caller is not told the sysop left.
    if (!console.Present()) return;

    TellCallerSysopLeft();
    console.SetWindow(1, 25);
    console.Clear();

    const std::string shell = ShellPath();
    SuspendLocalTerminal();
    int error = RunShell(shell);
    ResumeLocalTerminal();
    if (error != 0) {
      console.WriteText("Cannot start " + shell + ": " + std::strerror(error));
      console.NewLine();
      PauseForLocalKey(5);
    }

    WelcomeBack();
    BackToThePrompt(before);
  });
}

}  // namespace gatepost
