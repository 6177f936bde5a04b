/*
 * Plays the caller on a socket. Receive reads one chunk and keeps it in raw_, strips telnet
 * commands when asked, keeps the rest in shown_ and feeds it to the Screen, then sends back the
 * screen's replies. WaitFor and WaitClosed alternate a short Pump of the door's pty with a Receive
 * until their condition holds or the deadline passes. Drain only counts bytes. closed_ is set at
 * end of stream or on HangUp, and it ends every wait.
 */
#include "tests/support/socket_caller.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

namespace gatepost::testing {

SocketCaller::SocketCaller(SocketCallerOptions options) : options_(options) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0) {
    ours_ = ends[0];
    door_ = ends[1];
    ::fcntl(ours_, F_SETFD, FD_CLOEXEC);
  }
}

// Here door_ stays -1, since there is no end for the door to inherit.
SocketCaller::SocketCaller(SocketCallerOptions options, int acceptedFd)
    : options_(options), ours_(acceptedFd) {}

SocketCaller::~SocketCaller() {
  if (ours_ >= 0) ::close(ours_);
  if (door_ >= 0) ::close(door_);
}

void SocketCaller::LetGoOfDoorEnd() {
  ::close(door_);
  door_ = -1;
}

void SocketCaller::Send(const std::string& bytes) {
  ASSERT_EQ(::write(ours_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

bool SocketCaller::WaitFor(PtyProgram& door, const std::string& text, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!screen_.Contains(text) && !closed_ && std::chrono::steady_clock::now() < end) {
    door.Pump(10);
    Receive(20);
  }
  return screen_.Contains(text);
}

bool SocketCaller::WaitClosed(PtyProgram& door, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!closed_ && std::chrono::steady_clock::now() < end) {
    door.Pump(10);
    Receive(20);
  }
  return closed_;
}

bool SocketCaller::Drain(PtyProgram& door, std::size_t count, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::size_t taken = 0;
  // Static, so the 64 KiB buffer stays off the stack; the bytes read into it are only counted.
  static char buffer[1 << 16];
  while (taken < count && std::chrono::steady_clock::now() < end) {
    door.Pump(1);
    pollfd readable{ours_, POLLIN, 0};
    if (::poll(&readable, 1, 20) <= 0) continue;
    ssize_t got = ::read(ours_, buffer, sizeof buffer);
    if (got <= 0) {
      closed_ = true;
      return false;
    }
    taken += static_cast<std::size_t>(got);
  }
  return taken >= count;
}

void SocketCaller::HangUp() {
  ::close(ours_);
  ours_ = -1;
  closed_ = true;
}

void SocketCaller::Receive(int ms) {
  pollfd readable{ours_, POLLIN, 0};
  if (::poll(&readable, 1, ms) <= 0) return;
  char buffer[4096];
  ssize_t count = ::read(ours_, buffer, sizeof buffer);
  if (count <= 0) {
    closed_ = true;
    return;
  }
  std::string bytes(buffer, static_cast<std::size_t>(count));
  raw_ += bytes;
  std::string text = options_.telnet ? WithoutTelnetCommands(bytes) : bytes;
  shown_ += text;
  if (options_.utf8) {
    screen_.Feed(text);
  } else {
    screen_.FeedCp437(text);
  }
  std::string replies = screen_.TakeReplies();
  // Answers such as the cursor-position report go straight back to the door over the socket.
  if (!replies.empty()) Send(replies);
}

std::string SocketCaller::WithoutTelnetCommands(const std::string& bytes) {
  std::string text;
  for (char received : bytes) {
    unsigned char byte = static_cast<unsigned char>(received);
    if (pending_ == 1) {
      // After IAC, byte 255 is a literal data byte, a verb from 251 up (WILL, WONT, DO, DONT)
      // takes one more option byte, and any other command ends there. For example, FF FB 01 41
      // leaves just 41.
      pending_ = byte == 255 ? 0 : (byte >= 251 ? 2 : 0);
      if (byte == 255) text += received;  // IAC IAC: a data byte 255
    } else if (pending_ == 2) {
      pending_ = 0;
    } else if (byte == 255) {
      pending_ = 1;
    } else {
      text += received;
    }
  }
  return text;
}

}  // namespace gatepost::testing
