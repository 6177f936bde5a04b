#include "door/serial/fd_line.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "door/serial/hangup_signal.h"

namespace gatepost {

namespace {

// More than any caller types between two looks at the line; a flood beyond it waits in the
// kernel until the door has taken what it holds.
constexpr std::size_t kBufferLimit = 64 * 1024;

bool IsSocket(int fd) {
  struct stat info {};
  return fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

bool HungUp(short revents) {
  return (revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

FdLine::FdLine(int readFd, int writeFd)
    : readFd_(readFd),
      writeFd_(writeFd),
      readIsSocket_(IsSocket(readFd)),
      writeIsSocket_(IsSocket(writeFd)) {}

bool FdLine::TakeIn() {
  if (gone_ || buffer_.size() >= kBufferLimit) return false;
  if (next_ == buffer_.size()) {
    buffer_.clear();
    next_ = 0;
  }
  if (!readIsSocket_) {
    // The descriptor may be shared and blocking: read only what poll says is there.
    pollfd readable{readFd_, POLLIN, 0};
    if (poll(&readable, 1, 0) <= 0) return false;
    if ((readable.revents & POLLIN) == 0) {
      if (HungUp(readable.revents)) gone_ = true;
      return false;
    }
  }
  char bytes[4096];
  ssize_t count = readIsSocket_ ? recv(readFd_, bytes, sizeof bytes, MSG_DONTWAIT)
                                : read(readFd_, bytes, sizeof bytes);
  if (count > 0) {
    buffer_.append(bytes, static_cast<std::size_t>(count));
    return true;
  }
  if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) gone_ = true;
  return false;
}

void FdLine::FlushInput() {
  buffer_.clear();
  next_ = 0;
  if (isatty(readFd_) != 0) tcflush(readFd_, TCIFLUSH);
  while (TakeIn()) {
    buffer_.clear();
    next_ = 0;
  }
}

bool FdLine::InputWaiting() {
  return next_ < buffer_.size() || TakeIn();
}

int FdLine::ReadByte() {
  if (!InputWaiting()) return -1;
  return static_cast<unsigned char>(buffer_[next_++]);
}

bool FdLine::PeerHungUp() {
  pollfd ends[2] = {{readFd_, POLLRDHUP, 0}, {writeFd_, 0, 0}};
  nfds_t count = writeFd_ == readFd_ ? 1 : 2;
  if (poll(ends, count, 0) <= 0) return false;
  return HungUp(ends[0].revents) || (count == 2 && HungUp(ends[1].revents));
}

bool FdLine::CarrierPresent() {
  if (!gone_ && (HangupSignalled() || PeerHungUp())) gone_ = true;
  return !gone_ && ModemCarrier();
}

void FdLine::WaitWritable() {
  pollfd writable{writeFd_, POLLOUT, 0};
  poll(&writable, 1, 1000);
}

bool FdLine::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (!CarrierPresent()) return false;
    const char* from = bytes.data() + done;
    std::size_t left = bytes.size() - done;
    ssize_t count = writeIsSocket_ ? send(writeFd_, from, left, MSG_DONTWAIT | MSG_NOSIGNAL)
                                   : write(writeFd_, from, left);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
    } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      WaitWritable();
    } else if (count == 0 || errno != EINTR) {
      gone_ = true;
      return false;
    }
  }
  return true;
}

int FdLine::PollFd() const {
  return gone_ || next_ < buffer_.size() ? -1 : readFd_;
}

}  // namespace gatepost
