/*
 * Keeps the caller's bytes in `buffer_`, handed out from `next_`, filled by `TakeIn` with one read
 * that never waits. `Write` sends straight from the caller's text and queues only what the line
 * would not take, then waits for room. `CarrierPresent` combines the hang-up signal, a
 * zero-timeout poll of both ends and the subclass's `ModemCarrier`. Once `gone_` is set it stays
 * set, and every call then reports the line as gone.
 */
#include "door/serial/fd_line.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "door/lowlevel/wait.h"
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

FdLine::FdLine(int readFd, int writeFd, bool nonBlocking)
    : readFd_(readFd),
      writeFd_(writeFd),
      readIsSocket_(IsSocket(readFd)),
      writeIsSocket_(IsSocket(writeFd)),
      nonBlocking_(nonBlocking) {}

bool FdLine::TakeIn() {
  if (gone_ || buffer_.size() >= kBufferLimit) return false;
  // When every buffered byte has been read, the buffer starts over so that it does not grow across
  // the call.
  if (next_ == buffer_.size()) {
    buffer_.clear();
    next_ = 0;
  }
  if (!readIsSocket_ && !nonBlocking_) {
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
  // A count of 0 is end of file. Any error other than would-block or an interrupt also means the
  // far end has gone.
  if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) gone_ = true;
  return false;
}

void FdLine::FlushInput() {
  buffer_.clear();
  next_ = 0;
  if (isatty(readFd_) != 0) tcflush(readFd_, TCIFLUSH);
  // Drops everything readable now, clearing the buffer each round so that the limit never stops
  // the drain.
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
  // POLLRDHUP on the read end catches a peer that has shut down its sending side. The write end
  // asks for nothing, yet poll still reports a hang-up or error on it.
  pollfd ends[2] = {{readFd_, POLLRDHUP, 0}, {writeFd_, 0, 0}};
  nfds_t count = writeFd_ == readFd_ ? 1 : 2;
  if (poll(ends, count, 0) <= 0) return false;
  return HungUp(ends[0].revents) || (count == 2 && HungUp(ends[1].revents));
}

bool FdLine::CarrierPresent() {
  if (!gone_ && (HangupSignalled() || PeerHungUp())) gone_ = true;
  return !gone_ && ModemCarrier();
}

long FdLine::SendSome(const char* bytes, std::size_t count) {
  for (;;) {
    ssize_t sent = writeIsSocket_ ? send(writeFd_, bytes, count, MSG_DONTWAIT | MSG_NOSIGNAL)
                                  : write(writeFd_, bytes, count);
    if (sent > 0) return sent;
    if (sent < 0 && errno == EINTR) continue;
    // A full line gives 0 rather than -1, so `Write` waits for room instead of taking the line as
    // gone.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    gone_ = true;
    return -1;
  }
}

bool FdLine::Write(std::string_view bytes) {
  if (gone_) return false;
  // Once a wait for room has given up, later output is reported as sent without being sent.
  if (outputDropped_) return true;
  if (queued_.empty()) {
    // The usual case: the line takes it all at once, and nothing is copied.
    long sent = SendSome(bytes.data(), bytes.size());
    if (sent < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
    if (bytes.empty()) return true;
  }
  // For example, if 40 of 100 bytes went at once, the other 60 are queued with `queuedSent_` at 0.
  queued_.append(bytes);
  while (queuedSent_ < queued_.size()) {
    long sent = SendSome(queued_.data() + queuedSent_, queued_.size() - queuedSent_);
    if (sent < 0) return false;
    if (sent > 0) {
      queuedSent_ += static_cast<std::size_t>(sent);
      continue;
    }
    RoomOutcome room = WaitForRoom(writeFd_, readFd_);
    if (room == RoomOutcome::kLineGone) {
      gone_ = true;
      return false;
    }
    if (room == RoomOutcome::kGiveUp) {
      outputDropped_ = true;
      break;
    }
  }
  // Swapping with an empty string gives back the queue's memory.
  std::string().swap(queued_);
  queuedSent_ = 0;
  return true;
}

int FdLine::PollFd() const {
  // The value is -1 when bytes are already buffered, so a wait does not sleep on them.
  return gone_ || next_ < buffer_.size() ? -1 : readFd_;
}

}  // namespace gatepost
