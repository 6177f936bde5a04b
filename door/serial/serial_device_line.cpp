// A serial device with a modem (/dev/ttyS*): its own settings while the door has it, the DCD
// line as the carrier, DTR for the hang-up; closed with the old settings back and without
// hanging up.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "door/lowlevel/clock.h"
#include "door/serial/fd_line.h"
#include "door/serial/line_kinds.h"
#include "door/serial/terminal_modes.h"

namespace gatepost {

namespace {

// The far end of a pseudo-terminal: Linux gives those device majors 136 to 143 (3 for the old
// BSD kind).
bool PseudoTerminal(int fd) {
  struct stat device {};
  if (fstat(fd, &device) != 0 || !S_ISCHR(device.st_mode)) return false;
  const unsigned int kind = major(device.st_rdev);
  return kind == 3 || (kind >= 136 && kind <= 143);
}

class SerialDeviceLine : public FdLine {
 public:
  SerialDeviceLine(int fd, const termios& found)
      : FdLine(fd, fd, true), found_(found), serialPort_(!PseudoTerminal(fd)) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &lines);
    int status = 0;
    modem_ = ioctl(fd, TIOCMGET, &status) == 0;
  }

  void Close() override {
    if (readFd_ < 0) return;
    DrainOutput();
    termios back = found_;
    back.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    SetTerminalModes(readFd_, back);
    close(readFd_);
    readFd_ = writeFd_ = -1;
  }

  void SetDtr(bool on) override {
    if (!modem_) return;
    int dtr = TIOCM_DTR;
    ioctl(readFd_, on ? TIOCMBIS : TIOCMBIC, &dtr);
  }

  bool HasModem() const override { return modem_; }
  bool SerialPort() const override { return serialPort_; }
  // The line's settings ignore the carrier line (CLOCAL), so its drop wakes no poll().
  bool CarrierNeedsLooks() const override { return modem_; }

 protected:
  bool ModemCarrier() override {
    if (!modem_) return true;
    int status = 0;
    if (ioctl(readFd_, TIOCMGET, &status) != 0) return false;
    return (status & TIOCM_CD) != 0;
  }

 private:
  // Lets the last bytes (the goodbye, ATH1) reach the modem before the settings change, but
  // never waits long on output that flow control holds back.
  void DrainOutput() {
    for (int tries = 0; tries < 50 && !Gone(); ++tries) {
      int queued = 0;
      if (ioctl(readFd_, TIOCOUTQ, &queued) != 0 || queued == 0) return;
      TheClock().Poll(nullptr, 0, 100);
    }
  }

  termios found_;
  bool serialPort_;
  bool modem_ = false;
};

}  // namespace

std::string SerialDevicePath(int port) {
  if (port < 1 || port > 4) return "";
  std::string variable = "GATEPOST_COM" + std::to_string(port);
  const char* path = std::getenv(variable.c_str());
  if (path != nullptr && *path != '\0') return path;
  return "/dev/ttyS" + std::to_string(port - 1);
}

std::unique_ptr<CallerLine> OpenSerialDeviceLine(const std::string& path, long speed, int handshake,
                                                 std::string& error) {
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  termios found{};
  termios modes{};
  if (tcgetattr(fd, &found) == 0) {
    modes = found;
    MakeSerialModes(modes, speed, handshake);
    if (SetTerminalModes(fd, modes)) return std::make_unique<SerialDeviceLine>(fd, found);
  }
  error = path + ": " + std::strerror(errno);
  close(fd);
  return nullptr;
}

}  // namespace gatepost
