// The caller at the far end of a socket the board hands the door: what the door sends lands
// on the caller's screen, and the door's question for the cursor position gets the answer
// the screen gives.
// While it waits it keeps the sysop's terminal drained, so the door never blocks on it.
#pragma once

#include <string>

#include "tests/support/pty_program.h"
#include "tests/support/screen.h"

namespace gatepost::testing {

struct SocketCallerOptions {
  // A telnet client: it takes the protocol's commands out of what it receives.
  bool telnet = false;
  // A terminal that speaks UTF-8 instead of the PC character set.
  bool utf8 = false;
};

class SocketCaller {
 public:
  explicit SocketCaller(SocketCallerOptions options = {});
  // A caller who connects to the door's board: the door's end is accepted from the listener.
  SocketCaller(SocketCallerOptions options, int acceptedFd);
  ~SocketCaller();
  SocketCaller(const SocketCaller&) = delete;
  SocketCaller& operator=(const SocketCaller&) = delete;

  // The door's end, for the door to inherit; the test lets go of it once the door has it.
  int DoorEnd() const { return door_; }
  void LetGoOfDoorEnd();

  void Send(const std::string& bytes);

  // Receives until the screen shows the text; false when the time runs out or the door
  // closes the connection first.
  bool WaitFor(PtyProgram& door, const std::string& text, int timeoutMs);
  // Receives until the door closes the connection; false when the time runs out first.
  bool WaitClosed(PtyProgram& door, int timeoutMs);
  // Takes in at least `count` bytes as fast as they come, without showing or keeping them (the
  // middle of a long file); false when the time runs out or the door closes first.
  bool Drain(PtyProgram& door, std::size_t count, int timeoutMs);
  // Hangs up: the connection closes on the caller's side.
  void HangUp();

  // Every byte received, and what of it reached the screen.
  const std::string& Raw() const { return raw_; }
  const std::string& Shown() const { return shown_; }
  Screen& screen() { return screen_; }

 private:
  void Receive(int ms);
  std::string WithoutTelnetCommands(const std::string& bytes);

  SocketCallerOptions options_;
  int ours_ = -1;
  int door_ = -1;
  int pending_ = 0;  // telnet: 1 after IAC, 2 after IAC and an option verb
  bool closed_ = false;
  std::string raw_;
  std::string shown_;
  Screen screen_;
};

}  // namespace gatepost::testing
