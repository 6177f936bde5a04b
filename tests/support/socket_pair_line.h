// The door's caller line opened on one end of a fresh socket pair; the test plays the caller at
// the other end.
#pragma once

#include "door/serial/comm_control.h"

namespace gatepost::testing {

struct SocketPair {
  int door = -1;
  int caller = -1;
};

// Opens the caller line as a socket on the door's end, with telnet handling or not and the
// caller's character set as a word of the tail would give it; a failure is reported to the
// running test.
SocketPair OpenLineOnSocketPair(bool telnet, CallerCharset charset = CallerCharset::Ask);

}  // namespace gatepost::testing
