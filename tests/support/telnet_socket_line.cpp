#include "tests/support/telnet_socket_line.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gatepost/comm.h>

#include "door/serial/comm_control.h"
#include "door/serial/hangup_signal.h"
#include "tests/support/read_until_quiet.h"

namespace gatepost::testing {

void TelnetSocketLine::SetUp() {
  ResetComm();
  ClearHangupSignal();
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  door_ = ends[0];
  client_ = ends[1];
  SetLineChoice(LineChoice{LineChoice::Kind::Socket, door_, true});
  ASSERT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0) << CommOpenError();
}

void TelnetSocketLine::TearDown() {
  ResetComm();
  SetLineChoice(LineChoice{});
  close(door_);
  close(client_);
}

void TelnetSocketLine::ClientSends(const std::string& bytes) {
  ASSERT_EQ(write(client_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string TelnetSocketLine::DoorTakes(int waitMs) {
  pollfd readable{door_, POLLIN, 0};
  poll(&readable, 1, waitMs);
  std::string got;
  while (CharsWaiting() == 1)
    got += static_cast<char>(ReadChar());
  return got;
}

std::string TelnetSocketLine::ClientReceives(int quietMs) {
  return ReadUntilQuiet(client_, quietMs);
}

}  // namespace gatepost::testing
