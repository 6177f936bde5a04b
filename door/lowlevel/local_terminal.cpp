#include "door/lowlevel/local_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <string_view>

#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"

namespace gatepost {

namespace {

int keyboardFd = -1;
bool consoleOpen = false;
termios savedModes{};
termios doorModes{};
bool modesSaved = false;

void WriteRaw(std::string_view bytes) {
  ssize_t ignored = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
  (void)ignored;
}

// The door's own, non-blocking way to the terminal, so that a terminal nobody reads cannot
// stop the call (the shared one stays as the sysop's shell left it); the shared one where
// the terminal cannot be opened again.
int ConsoleOutputFd() {
  // ttyname_r: plain ttyname keeps a 4 kB buffer on the heap for the rest of the call.
  char name[256];
  const int own = ttyname_r(STDOUT_FILENO, name, sizeof name) != 0
                      ? -1
                      : ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  return own >= 0 ? own : STDOUT_FILENO;
}

// Only the locale itself knows its character set: one that does not load (not installed)
// leaves the C library in the C locale whatever its name says, and the terminal may then show
// anything, so it is not taken for UTF-8. The door's own character classes stay C's.
bool LoadedLocaleIsUtf8() {
  const bool loaded = std::setlocale(LC_CTYPE, "") != nullptr;
  const bool utf8 = loaded && CodesetShowsUtf8(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, "C");
  return utf8;
}

}  // namespace

bool CodesetShowsUtf8(const char* codeset) {
  if (codeset == nullptr) return true;
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0 ||
         std::strcmp(codeset, "ANSI_X3.4-1968") == 0 || std::strcmp(codeset, "ASCII") == 0;
}

bool TerminalIsUtf8() {
  // Asked in a short-lived child: loaded here, the locale's tables (128 kB mapped, the alias
  // list on the heap) would stay with the door for the whole call.
  const pid_t child = ::fork();
  if (child == 0) _exit(LoadedLocaleIsUtf8() ? 0 : 1);
  if (child < 0) return LoadedLocaleIsUtf8();
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return LoadedLocaleIsUtf8();
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void OpenLocalTerminal(LocalConsole& console, LocalKeyboard& keyboard) {
  if (isatty(STDOUT_FILENO) == 0) return;
  console = LocalConsole(ConsoleOutputFd(), TerminalIsUtf8());
  consoleOpen = true;
  if (isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &savedModes) == 0) {
    keyboardFd = STDIN_FILENO;
    modesSaved = true;
    // Keys one at a time, unechoed, Enter as CR, Ctrl-C and Ctrl-S as keys; output keeps its
    // processing.
    doorModes = savedModes;
    doorModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    doorModes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
    doorModes.c_cc[VMIN] = 1;
    doorModes.c_cc[VTIME] = 0;
    tcsetattr(keyboardFd, TCSANOW, &doorModes);
    keyboard = LocalKeyboard(keyboardFd);
  }
  console.Open();
}

void CloseLocalTerminal() {
  if (consoleOpen) Console().Finish();
  if (modesSaved) tcsetattr(keyboardFd, TCSANOW, &savedModes);
}

void SuspendLocalTerminal() {
  if (consoleOpen) Console().Finish(false);
  if (modesSaved) tcsetattr(keyboardFd, TCSANOW, &savedModes);
}

void ResumeLocalTerminal() {
  if (modesSaved) tcsetattr(keyboardFd, TCSANOW, &doorModes);
  if (consoleOpen) Console().Start();
}

void RestoreLocalTerminalFromSignal() {
  if (consoleOpen) WriteRaw(LocalConsole::FinishSequence());
  if (modesSaved) tcsetattr(keyboardFd, TCSANOW, &savedModes);
}

}  // namespace gatepost
