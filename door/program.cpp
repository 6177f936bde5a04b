#include "door/program.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <new>
#include <string>
#include <vector>

#include "door/command_line.h"
#include "door/error_trap.h"
#include "door/lowlevel/exit_code.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/runtime_error.h"
#include "door/serial/comm.h"
#include "door/serial/hangup_signal.h"

namespace gatepost {

namespace {

int terminalFd = -1;
termios savedModes{};
bool modesSaved = false;

void RestoreTerminalModes() {
  if (modesSaved) tcsetattr(terminalFd, TCSANOW, &savedModes);
}

// Only async-signal-safe calls: put the terminal back and die of the signal.
void DieOfSignal(int signal) {
  if (terminalFd >= 0) {
    std::string_view finish = LocalConsole::FinishSequence();
    ssize_t ignored = ::write(STDOUT_FILENO, finish.data(), finish.size());
    (void)ignored;
  }
  RestoreTerminalModes();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A board (or socat) ends a door's line with SIGHUP or SIGTERM: while a caller line is open
// that is the caller going, which the door handles as a lost carrier.
void OnHangupSignal(int signal) {
  if (CommOpen()) {
    NoteHangupSignal();
    return;
  }
  DieOfSignal(signal);
}

void InstallSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  struct sigaction die {};
  die.sa_handler = DieOfSignal;
  sigemptyset(&die.sa_mask);
  sigaction(SIGINT, &die, nullptr);
  sigaction(SIGQUIT, &die, nullptr);
  struct sigaction hangup {};
  hangup.sa_handler = OnHangupSignal;
  sigemptyset(&hangup.sa_mask);
  sigaction(SIGHUP, &hangup, nullptr);
  sigaction(SIGTERM, &hangup, nullptr);
}

bool TerminalIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Keys arrive one at a time, unechoed, with Enter as CR and Ctrl-C as a key; output keeps
// its processing.
void OpenLocalTerminal(LocalConsole& console, LocalKeyboard& keyboard) {
  if (isatty(STDOUT_FILENO) == 0) return;
  console = LocalConsole(STDOUT_FILENO, TerminalIsUtf8());
  if (isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &savedModes) == 0) {
    terminalFd = STDIN_FILENO;
    modesSaved = true;
    termios raw = savedModes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    keyboard = LocalKeyboard(STDIN_FILENO);
  } else {
    terminalFd = STDOUT_FILENO;
  }
  console.Start();
}

void CloseLocalTerminal(LocalConsole& console) {
  console.Finish();
  RestoreTerminalModes();
}

}  // namespace

int RunDoor(int argc, char** argv, void (*entry)()) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  SetCommandLine(args);
  LineChoice choice = ParseLineWords(args);
  SetLineChoice(choice);
  InstallSignals();

  static LocalConsole console;
  static LocalKeyboard keyboard;
  // With the caller on standard input/output the process's terminal is the caller's.
  if (choice.kind != LineChoice::Kind::Stdio) OpenLocalTerminal(console, keyboard);
  SetConsole(&console);
  SetKeyboard(&keyboard);

  int code = 0;
  try {
    try {
      entry();
      code = RecordedExitCode();
    } catch (const RuntimeError& error) {
      RunGroupTrap(TrapGroup::Core, error);
    } catch (const std::bad_alloc&) {
      RunGroupTrap(TrapGroup::Core, RuntimeError(kOutOfMemory));
    }
  } catch (const ProgramEnded& ended) {
    code = ended.ExitCode;
  }
  CloseComm();
  CloseLocalTerminal(console);
  return code;
}

}  // namespace gatepost
