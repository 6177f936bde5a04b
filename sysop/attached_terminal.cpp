/*
 * Switches standard input to raw, unechoed keys on construction and puts the saved modes and the
 * screen back on destruction. The saved modes and the signal flag are file-scope state that the
 * two share. Four signals only set the flag, which SignalCame reads, and SIGPIPE is ignored.
 */
#include "sysop/attached_terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <string_view>

namespace gatepost::sysop {

namespace {

termios saved{};
bool modesSaved = false;
volatile sig_atomic_t signalCame = 0;

// Colours, autowrap, cursor and the whole screen's scrolling back, then the normal screen.
constexpr std::string_view kRestore = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[r\x1b[?1049l";
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[H\x1b[2J";

void WriteOut(std::string_view bytes) {
  ssize_t ignored = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
  (void)ignored;
}

void OnSignal(int) {
  signalCame = 1;
}

}  // namespace

bool TerminalSize(int& columns, int& rows) {
  winsize size{};
  // Leaves columns and rows untouched on failure.
  if (::isatty(STDOUT_FILENO) == 0 || ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) {
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

AttachedTerminal::AttachedTerminal() {
  struct sigaction detach {};
  detach.sa_handler = OnSignal;  // no SA_RESTART: the wait returns to see it
  sigemptyset(&detach.sa_mask);
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
    sigaction(signal, &detach, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  if (::isatty(STDIN_FILENO) != 0 && tcgetattr(STDIN_FILENO, &saved) == 0) {
    modesSaved = true;
    termios raw = saved;
    // With ISIG, IXON and ICRNL off, Ctrl-C, Ctrl-Z, Ctrl-S and a typed CR reach the door
    // unchanged.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  WriteOut(kEnter);
}

AttachedTerminal::~AttachedTerminal() {
  WriteOut(kRestore);
  // Modes are restored only when they were read, so an input that is no terminal is left as it was
  // found.
  if (modesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

bool SignalCame() {
  return signalCame != 0;
}

}  // namespace gatepost::sysop
