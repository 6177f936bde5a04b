/*
 * Puts standard input, and standard output when it is a different terminal, into raw mode at
 * start. The modes each terminal had are kept in a fixed two-slot table, which later calls look
 * up, restore or forget.
 */
#include "door/serial/start_raw.h"

#include <unistd.h>

#include "door/serial/terminal_modes.h"

namespace gatepost {

namespace {

struct Taken {
  int fd = -1;
  termios found{};
};

// Standard input and, when it is another terminal, standard output.
Taken taken[2];

void Take(Taken& slot, int fd) {
  termios found{};
  if (::tcgetattr(fd, &found) != 0) return;
  termios raw = found;
  MakeCallerRaw(raw);
  if (!SetTerminalModes(fd, raw)) return;
  slot.found = found;
  slot.fd = fd;
}

}  // namespace

void MakeStandardStreamsRaw() {
  // Only the first call takes the terminals, so a second call cannot record the raw modes as the
  // ones found.
  if (taken[0].fd >= 0 || taken[1].fd >= 0) return;
  Take(taken[0], STDIN_FILENO);
  if (::isatty(STDOUT_FILENO) != 0 &&
      !(::isatty(STDIN_FILENO) != 0 && SameTerminal(STDIN_FILENO, STDOUT_FILENO))) {
    Take(taken[1], STDOUT_FILENO);
  }
}

bool ModesFoundAtStart(int fd, termios& found) {
  for (const Taken& slot : taken) {
    if (slot.fd >= 0 && slot.fd == fd) {
      found = slot.found;
      return true;
    }
  }
  return false;
}

void RestoreModesFoundAtStart() {
  for (const Taken& slot : taken) {
    if (slot.fd >= 0) ::tcsetattr(slot.fd, TCSANOW, &slot.found);
  }
}

void ForgetModesFoundAtStart() {
  for (Taken& slot : taken)
    slot.fd = -1;
}

}  // namespace gatepost
