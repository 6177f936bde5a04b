// The sysop's terminal while attached: keys raw and unechoed (Ctrl-C and Ctrl-Z go to the door
// as keys), output processing as it was, on the alternate screen; everything put back when
// the object goes, or from a signal.
#pragma once

#include <string>

namespace gatepost::sysop {

// The terminal's size; false when standard output is no terminal.
bool TerminalSize(int& columns, int& rows);

class AttachedTerminal {
 public:
  AttachedTerminal();
  ~AttachedTerminal();
  AttachedTerminal(const AttachedTerminal&) = delete;
  AttachedTerminal& operator=(const AttachedTerminal&) = delete;
};

// Set by SIGTERM, SIGHUP, SIGINT and SIGQUIT while attached: the loop detaches.
bool SignalCame();

}  // namespace gatepost::sysop
