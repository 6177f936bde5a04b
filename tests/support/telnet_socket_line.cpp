/*
 * A fixture that resets the comm layer and the hangup flag, then opens the line as a telnet
 * socket; tear-down resets again and closes both ends. Tests write as the client and read what the
 * door's ReadChar yields.
 */
#include "tests/support/telnet_socket_line.h"

#include <poll.h>
#include <unistd.h>

#include <gatepost/comm.h>

#include "door/serial/comm_control.h"
#include "door/serial/hangup_signal.h"
#include "tests/support/read_until_quiet.h"
#include "tests/support/socket_pair_line.h"

namespace gatepost::testing {

void TelnetSocketLine::SetUp() {
  ResetComm();
  ClearHangupSignal();
  const SocketPair ends = OpenLineOnSocketPair(true);
  door_ = ends.door;
  client_ = ends.caller;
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
  // The poll result is ignored: this only waits for the first byte to arrive before the door's
  // queue is read.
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
