// Standard input/output and inherited sockets: whatever the board handed over, used as it is,
// except that a terminal runs raw while the door has it.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "door/serial/fd_line.h"
#include "door/serial/line_kinds.h"
#include "door/serial/terminal_modes.h"

namespace gatepost {

namespace {

// The terminal behind a descriptor, with the modes it had.
struct HeldTerminal {
  int fd = -1;
  termios found{};
};

bool SameTerminal(int one, int other) {
  struct stat a {
  }, b{};
  return fstat(one, &a) == 0 && fstat(other, &b) == 0 && a.st_rdev == b.st_rdev &&
         a.st_ino == b.st_ino;
}

class StreamLine : public FdLine {
 public:
  StreamLine(int readFd, int writeFd) : FdLine(readFd, writeFd) {}

  // Puts each terminal among the descriptors into raw mode; false (errno set) on failure.
  bool TakeTerminals() {
    if (!Take(readFd_)) return false;
    if (writeFd_ != readFd_ && !(isatty(readFd_) != 0 && SameTerminal(readFd_, writeFd_))) {
      return Take(writeFd_);
    }
    return true;
  }

  bool HandedOver() const override { return true; }

  void Close() override {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
      SetTerminalModes(it->fd, it->found);
    held_.clear();
  }

 private:
  bool Take(int fd) {
    HeldTerminal terminal{fd, {}};
    if (tcgetattr(fd, &terminal.found) != 0) return errno == ENOTTY || errno == EINVAL;
    termios raw = terminal.found;
    MakeCallerRaw(raw);
    if (!SetTerminalModes(fd, raw)) return false;
    held_.push_back(terminal);
    return true;
  }

  std::vector<HeldTerminal> held_;
};

bool DescriptorOpen(int fd, const std::string& name, std::string& error) {
  if (fcntl(fd, F_GETFL) >= 0) return true;
  error = name + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::unique_ptr<CallerLine> OpenStreamLine(int readFd, int writeFd, const std::string& name,
                                           std::string& error) {
  if (!DescriptorOpen(readFd, name, error) || !DescriptorOpen(writeFd, name, error)) return nullptr;
  auto line = std::make_unique<StreamLine>(readFd, writeFd);
  if (!line->TakeTerminals()) {
    error = name + ": " + std::strerror(errno);
    line->Close();
    return nullptr;
  }
  return line;
}

}  // namespace gatepost
