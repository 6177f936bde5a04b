/*
 * Opens a listening socket for the door to connect to, and accepts one connection while pumping
 * the door's pty.
 */
#include "tests/support/loopback_board.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>

namespace gatepost::testing {

LoopbackBoard::LoopbackBoard() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The zeroed address leaves port zero, so the system picks a free port that getsockname reads
  // back; if any step fails, Port() stays 0.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
      ::listen(listener_, 1) == 0 &&
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port_ = ntohs(address.sin_port);
  }
}

LoopbackBoard::LoopbackBoard(const std::string& socketPath) : socketPath_(socketPath) {
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy leaves the last byte of sun_path as the zero from initialisation, so a long path is
  // cut but still terminated.
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 1) != 0) {
    ::close(listener_);
    listener_ = -1;
  }
}

LoopbackBoard::~LoopbackBoard() {
  if (listener_ >= 0) ::close(listener_);
  if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
}

int LoopbackBoard::Accept(PtyProgram& door, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    pollfd incoming{listener_, POLLIN, 0};
    // Checks in 20 ms slices and pumps the door for 10 ms between them; a timeout of zero or less
    // returns -1 without checking.
    if (::poll(&incoming, 1, 20) > 0) return ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    door.Pump(10);
  }
  return -1;
}

}  // namespace gatepost::testing
