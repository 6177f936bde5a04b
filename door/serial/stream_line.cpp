// Standard input/output and inherited sockets: whatever the board handed over, used as it is,
// except that a terminal runs raw while the door has it.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "door/serial/fd_line.h"
#include "door/serial/line_kinds.h"
#include "door/serial/start_raw.h"
#include "door/serial/terminal_modes.h"

namespace gatepost {

namespace {

// The terminal behind a descriptor, with the modes it had.
struct HeldTerminal {
  int fd = -1;
  termios found{};
};

bool IsSocket(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

// A descriptor of the door's own onto what `fd` names, that never blocks: the handed-over
// description is shared with the board and stays as it is. -1 where none can be had (a
// socket, which takes non-blocking calls anyway).
int OwnNonBlocking(int fd, int access) {
  if (IsSocket(fd)) return -1;
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  return open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The descriptors a line over the handed-over ones uses: its own non-blocking ones where it
// can have both, else the handed-over ones.
struct LineEnds {
  int read;
  int write;
  bool own;
};

LineEnds OwnEnds(int readFd, int writeFd) {
  // Standard input and output on one terminal: one description serves both.
  if (readFd == writeFd || (isatty(readFd) != 0 && SameTerminal(readFd, writeFd))) {
    int both = OwnNonBlocking(readFd, O_RDWR);
    if (both >= 0) return LineEnds{both, both, true};
    return LineEnds{readFd, writeFd, false};
  }
  int read = OwnNonBlocking(readFd, O_RDONLY);
  int write = read >= 0 ? OwnNonBlocking(writeFd, O_WRONLY) : -1;
  if (read >= 0 && write >= 0) return LineEnds{read, write, true};
  if (read >= 0) close(read);
  return LineEnds{readFd, writeFd, false};
}

class StreamLine : public FdLine {
 public:
  StreamLine(int readFd, int writeFd, const LineEnds& ends)
      : FdLine(ends.read, ends.write, ends.own),
        handedRead_(readFd),
        handedWrite_(writeFd),
        own_(ends.own) {}
  ~StreamLine() override { CloseOwnEnds(); }

  // Puts each terminal among the descriptors into raw mode; false (errno set) on failure.
  bool TakeTerminals() {
    if (!Take(handedRead_)) return false;
    if (handedWrite_ != handedRead_ &&
        !(isatty(handedRead_) != 0 && SameTerminal(handedRead_, handedWrite_))) {
      return Take(handedWrite_);
    }
    return true;
  }

  bool HandedOver() const override { return true; }

  // Waits look at the descriptors the board handed over: the same line, the same readiness.
  int PollFd() const override { return FdLine::PollFd() < 0 ? -1 : handedRead_; }
  int ReadFd() const override { return FdLine::ReadFd() < 0 ? -1 : handedRead_; }
  int WriteFd() const override { return FdLine::WriteFd() < 0 ? -1 : handedWrite_; }

  void Close() override {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it)
      SetTerminalModes(it->fd, it->found);
    held_.clear();
  }

 private:
  bool Take(int fd) {
    HeldTerminal terminal{fd, {}};
    termios now{};
    if (tcgetattr(fd, &now) != 0) return errno == ENOTTY || errno == EINVAL;
    // Made raw at start: what goes back at the end is what the board gave.
    if (!ModesFoundAtStart(fd, terminal.found)) terminal.found = now;
    termios raw = now;
    MakeCallerRaw(raw);
    if (!SetTerminalModes(fd, raw)) return false;
    held_.push_back(terminal);
    return true;
  }

  void CloseOwnEnds() {
    if (!own_) return;
    if (writeFd_ != readFd_) close(writeFd_);
    close(readFd_);
    own_ = false;
  }

  std::vector<HeldTerminal> held_;
  int handedRead_;
  int handedWrite_;
  bool own_;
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
  auto line = std::make_unique<StreamLine>(readFd, writeFd, OwnEnds(readFd, writeFd));
  if (!line->TakeTerminals()) {
    error = name + ": " + std::strerror(errno);
    line->Close();
    return nullptr;
  }
  return line;
}

}  // namespace gatepost
