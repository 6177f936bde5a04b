// A connection to one door's sysop socket: the hello, and the messages as they come.
#pragma once

#include <string>

#include "door/seat/seat_protocol.h"

namespace gatepost::sysop {

class DoorConnection {
 public:
  // Connects and says hello, waiting on neither; fd() is -1 when that failed.
  DoorConnection(const std::string& path, char wants);
  ~DoorConnection();
  DoorConnection(const DoorConnection&) = delete;
  DoorConnection& operator=(const DoorConnection&) = delete;

  int fd() const { return fd_; }
  // Whether the connect failed because nobody listens there (the door has gone), rather than
  // because the door does not answer.
  bool DoorGone() const { return gone_; }
  // The next message, waiting up to timeoutMs (-1: no limit); false when the door closed the
  // connection, sent garbage or said nothing in time.
  bool Next(SeatFrame& frame, int timeoutMs);
  // Reads what the socket holds now into the reader; false when the door closed it.
  bool ReadNow();
  // The next message among those read; false when none is whole yet (or on garbage, which
  // sets Broken).
  bool Take(SeatFrame& frame);
  bool Broken() const { return broken_; }
  bool Send(SeatMessage type, std::string_view payload);
  // The descriptor that came with the messages read (the shell's terminal), -1 when none did;
  // the caller owns it.
  int TakePassedFd();

 private:
  int fd_ = -1;
  bool broken_ = false;
  bool gone_ = false;
  int passedFd_ = -1;
  SeatReader reader_;
};

}  // namespace gatepost::sysop
