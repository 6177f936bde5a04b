/*
 * Builds the fixed help text and the version text; each returns a string for the caller to print
 * and writes nothing itself.
 */
#include "sysop/command_help.h"

#include <gatepost/program.h>

namespace gatepost::sysop {

std::string UsageText() {
  return "Usage: gatepost-sysop              the running doors, one a line\n"
         "       gatepost-sysop N            the sysop's seat at the door of node N\n"
         "       gatepost-sysop N.PID        the door of node N with process id PID\n"
         "       gatepost-sysop --help | -h | --version\n"
         "\n"
         "Attached, the terminal shows the door's console with its status bar, and its keys\n"
         "act as keys at the console; Ctrl-] detaches and the call goes on.\n"
         "The doors' sockets are in GATEPOST_RUN_DIR, else $XDG_RUNTIME_DIR/gatepost, else\n"
         "/tmp/gatepost-UID. man gatepost-sysop tells the rest.\n";
}

// Starting from std::string makes each + concatenate instead of adding const char pointers.
std::string VersionText() {
  return std::string("gatepost-sysop, on Gatepost ") + GatepostVersion() +
         "\nMIT License: free to use, change and pass on.\n";
}

}  // namespace gatepost::sysop
