// A board that hands over no descriptor listens on a loopback port, or a Unix stream socket,
// and lets the door connect to it. The connection is the door's own: it is closed at the end of
// the run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/serial/fd_line.h"
#include "door/serial/line_kinds.h"

namespace gatepost {

namespace {

class LoopbackLine : public FdLine {
 public:
  explicit LoopbackLine(int fd) : FdLine(fd, fd) {}
  ~LoopbackLine() override { Close(); }

  // Kept across a close and open within the run, like a line the board handed over: the
  // board listens for one connection only.
  bool HandedOver() const override { return true; }

  void Close() override {
    if (readFd_ >= 0) ::close(readFd_);
    readFd_ = -1;
    writeFd_ = -1;
  }
};

}  // namespace

std::unique_ptr<CallerLine> OpenLoopbackLine(int port, std::string& error) {
  const std::string name = "127.0.0.1 port " + std::to_string(port);
  if (port < 1 || port > 65535) {
    error = "CONNECT: no port number (1 to 65535)";
    return nullptr;
  }
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return nullptr;
  }
  sockaddr_in board{};
  board.sin_family = AF_INET;
  board.sin_port = htons(static_cast<std::uint16_t>(port));
  board.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&board), sizeof board) != 0) {
    error = name + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LoopbackLine>(fd);
}

std::unique_ptr<CallerLine> OpenUnixSocketLine(const std::string& path, std::string& error) {
  sockaddr_un board{};
  board.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof board.sun_path) {
    error = "CONNECT: " + path + ": no socket path of up to " +
            std::to_string(sizeof board.sun_path - 1) + " bytes";
    return nullptr;
  }
  path.copy(board.sun_path, path.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&board), sizeof board) != 0) {
    error = path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<LoopbackLine>(fd);
}

}  // namespace gatepost
