/*
 * Builds the termios settings for a caller line: raw, with every byte passed through. For a serial
 * device it also sets the speed and flow control, and makes the kernel ignore the modem lines.
 * Settings are applied while SIGTTOU is blocked.
 */
#include "door/serial/terminal_modes.h"

#include <signal.h>
#include <sys/stat.h>

namespace gatepost {

namespace {

// An unlisted speed, for example 14400, gives B0, which MakeSerialModes takes as keeping the speed
// that was found.
speed_t SpeedCode(long speed) {
  switch (speed) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    default:
      return B0;
  }
}

}  // namespace

void MakeCallerRaw(termios& modes) {
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  // With VMIN 1 and VTIME 0, a blocking read returns as soon as one byte has arrived.
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
}

void MakeSerialModes(termios& modes, long speed, int handshake) {
  MakeCallerRaw(modes);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | HUPCL | CRTSCTS);
  modes.c_cflag |= CREAD | CLOCAL;
  // MakeCallerRaw has just cleared IXON and IXOFF. Handshake 1 or 3 turns them back on, and 2 or 3
  // adds RTS/CTS, so 3 gives both.
  if (handshake == 1 || handshake == 3) modes.c_iflag |= IXON | IXOFF;
  if (handshake == 2 || handshake == 3) modes.c_cflag |= CRTSCTS;
  speed_t code = SpeedCode(speed);
  if (code != B0) {
    cfsetispeed(&modes, code);
    cfsetospeed(&modes, code);
  }
}

bool SameTerminal(int one, int other) {
  struct stat a {
  }, b{};
  // An equal device number and inode mark the same terminal file.
  return fstat(one, &a) == 0 && fstat(other, &b) == 0 && a.st_rdev == b.st_rdev &&
         a.st_ino == b.st_ino;
}

bool SetTerminalModes(int fd, const termios& modes) {
  // A door started in the background must not be stopped for touching its own line.
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &previous);
  bool done = tcsetattr(fd, TCSANOW, &modes) == 0;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return done;
}

}  // namespace gatepost
