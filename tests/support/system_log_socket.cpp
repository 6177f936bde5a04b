/*
 * Binds a datagram socket at the given path and points the door's system log at it for the
 * object's lifetime. Messages takes every datagram waiting, and Lines checks each one against the
 * syslog form and keeps its text.
 */
#include "tests/support/system_log_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "door/system_log.h"

namespace gatepost::testing {

SystemLogSocket::SystemLogSocket(const std::string& path) : path_(path) {
  // The socket is non-blocking, so Messages stops at the first recv that finds nothing waiting.
  fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than sun_path holds, so the zeroed last byte stays as the
  // terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  SetSystemLogPath(path);
}

SystemLogSocket::~SystemLogSocket() {
  // The door's system log is pointed away before the socket is closed and its path removed.
  SetSystemLogPath("");
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::vector<std::string> SystemLogSocket::Messages() {
  std::vector<std::string> messages;
  char buffer[2048];
  for (;;) {
    const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
    if (got < 0) break;
    messages.emplace_back(buffer, static_cast<std::size_t>(got));
  }
  return messages;
}

std::vector<std::string> SystemLogSocket::Lines(const std::string& ident) {
  // "<11>Dec 13 17:20:05 lagoon[4711]: text": user facility, error priority, as syslog(3).
  const std::regex form("<11>[A-Z][a-z]{2} [ 123][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} " + ident +
                        "\\[" + std::to_string(::getpid()) + "\\]: (.*)");
  std::vector<std::string> lines;
  for (const std::string& message : Messages()) {
    std::smatch match;
    EXPECT_TRUE(std::regex_match(message, match, form)) << message;
    // A message that does not match is kept whole, after the failed expectation is reported.
    lines.push_back(match.size() > 1 ? match[1].str() : message);
  }
  return lines;
}

}  // namespace gatepost::testing
