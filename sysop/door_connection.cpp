/*
 * Wraps one socket to a door: the constructor connects, sets non-blocking mode and sends the
 * hello. ReadNow drains the bytes that arrived into reader_, Take pulls whole messages out of it,
 * and Next joins the two with a poll wait. A descriptor passed along with the bytes waits in
 * passedFd_ until TakePassedFd hands it over, and the destructor closes whatever it still owns.
 */
#include "sysop/door_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/seat/run_folder.h"

namespace gatepost::sysop {

namespace {

// How long a door may leave a message unsent before it counts as not answering.
constexpr int kSendBoundMs = 2000;

}  // namespace

DoorConnection::DoorConnection(const std::string& path, char wants) : fd_(ConnectSocket(path)) {
  if (fd_ < 0) {
    gone_ = NobodyListens(errno);
    return;
  }
  // A door that stops taking what is sent is never waited for longer than a send's bound.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  // A failed hello closes the socket, so fd() reads -1 as after a failed connect, but gone_ stays
  // false.
  if (!Send(SeatMessage::kHello, SeatHelloPayload(wants))) {
    ::close(fd_);
    fd_ = -1;
  }
}

DoorConnection::~DoorConnection() {
  if (fd_ >= 0) ::close(fd_);
  if (passedFd_ >= 0) ::close(passedFd_);
}

int DoorConnection::TakePassedFd() {
  const int fd = passedFd_;
  passedFd_ = -1;
  return fd;
}

bool DoorConnection::Send(SeatMessage type, std::string_view payload) {
  const std::string message = EncodeSeatMessage(type, payload);
  std::string_view left = message;
  while (!left.empty()) {
    const ssize_t sent = ::send(fd_, left.data(), left.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // EINTR retries at once; EAGAIN waits up to kSendBoundMs for room, and a poll cut short by a
    // signal retries with the full bound again.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd_, POLLOUT, 0};
      const int ready = ::poll(&writable, 1, kSendBoundMs);
      if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
      return false;  // the door has taken nothing for the whole bound
    }
    if (sent <= 0) return false;
    left.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool DoorConnection::ReadNow() {
  char buffer[16384];
  for (;;) {
    iovec data{buffer, sizeof buffer};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(fd_, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    for (cmsghdr* passed = CMSG_FIRSTHDR(&header); passed != nullptr;
         passed = CMSG_NXTHDR(&header, passed)) {
      if (passed->cmsg_level != SOL_SOCKET || passed->cmsg_type != SCM_RIGHTS) continue;
      // A later descriptor replaces an earlier one, which is closed, so passedFd_ holds at most
      // one.
      if (passedFd_ >= 0) ::close(passedFd_);
      std::memcpy(&passedFd_, CMSG_DATA(passed), sizeof passedFd_);
    }
    if (got > 0) {
      reader_.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
      // A read that filled all 16384 bytes may have left more behind, so the loop goes on; a
      // shorter read means the socket is drained.
      if (static_cast<std::size_t>(got) < sizeof buffer) return true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // got == 0 is the door's close and gives false; EAGAIN means nothing more is waiting and the
    // connection stays open.
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

bool DoorConnection::Take(SeatFrame& frame) {
  const SeatReader::Result result = reader_.Next(frame);
  if (result == SeatReader::Result::kGarbage) broken_ = true;
  return result == SeatReader::Result::kMessage;
}

bool DoorConnection::Next(SeatFrame& frame, int timeoutMs) {
  for (;;) {
    if (Take(frame)) return true;
    if (broken_) return false;
    pollfd readable{fd_, POLLIN, 0};
    const int ready = ::poll(&readable, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if (!ReadNow()) {
      // What came before the close still counts.
      return Take(frame);
    }
  }
}

}  // namespace gatepost::sysop
