// A board that hands the door no descriptor: it listens on a loopback port (or a Unix stream
// socket), names it on the door's command line and takes the door's connection as the
// caller's line.
#pragma once

#include <string>

#include "tests/support/pty_program.h"

namespace gatepost::testing {

class LoopbackBoard {
 public:
  LoopbackBoard();
  // Listening on a Unix stream socket at the path instead, removed with the board.
  explicit LoopbackBoard(const std::string& socketPath);
  ~LoopbackBoard();
  LoopbackBoard(const LoopbackBoard&) = delete;
  LoopbackBoard& operator=(const LoopbackBoard&) = delete;

  int Port() const { return port_; }
  bool Listening() const { return listener_ >= 0; }
  // The door's connection, -1 when none comes within the time (the door is kept drained).
  int Accept(PtyProgram& door, int timeoutMs);

 private:
  int listener_ = -1;
  int port_ = 0;
  std::string socketPath_;
};

}  // namespace gatepost::testing
