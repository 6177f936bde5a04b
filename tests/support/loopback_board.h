// A board that hands the door no descriptor: it listens on a loopback port, names the port on
// the door's command line and takes the door's connection as the caller's line.
#pragma once

#include "tests/support/pty_program.h"

namespace gatepost::testing {

class LoopbackBoard {
 public:
  LoopbackBoard();
  ~LoopbackBoard();
  LoopbackBoard(const LoopbackBoard&) = delete;
  LoopbackBoard& operator=(const LoopbackBoard&) = delete;

  int Port() const { return port_; }
  // The door's connection, -1 when none comes within the time (the door is kept drained).
  int Accept(PtyProgram& door, int timeoutMs);

 private:
  int listener_ = -1;
  int port_ = 0;
};

}  // namespace gatepost::testing
