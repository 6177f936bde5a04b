#include "door/lowlevel/local_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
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

// The locale a program's character classes come from: the first of LC_ALL, LC_CTYPE and LANG
// that is set and not empty.
std::string_view CharacterLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

}  // namespace

bool CodesetShowsUtf8(const char* codeset) {
  if (codeset == nullptr) return true;
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0 ||
         std::strcmp(codeset, "ANSI_X3.4-1968") == 0 || std::strcmp(codeset, "ASCII") == 0;
}

bool LocaleNameShowsUtf8(std::string_view name) {
  if (name.empty() || name == "C" || name == "POSIX") return true;
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  // Compared as the C library does: letters and digits only, in lower case.
  std::string codeset;
  for (char c : name.substr(dot + 1, name.find('@') - dot - 1)) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0) codeset += static_cast<char>(std::tolower(byte));
  }
  return codeset == "utf8";
}

bool TerminalIsUtf8() {
  // A name that says UTF-8 (or the plain C locale) settles it either way: installed, its
  // codeset is UTF-8; missing, the C locale's ASCII stands in. Loading the locale only to learn
  // that would keep its tables in every door.
  if (LocaleNameShowsUtf8(CharacterLocaleName())) return true;
  std::setlocale(LC_CTYPE, "");
  return CodesetShowsUtf8(nl_langinfo(CODESET));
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
