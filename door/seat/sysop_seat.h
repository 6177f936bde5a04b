// The sysop's seat: every running door listens on a socket of its run folder, and terminals
// attached there (gatepost-sysop) see what the local console shows and type as at its
// keyboard. With nobody attached it costs no wake-up: the socket only sits in the door's polls.
#pragma once

namespace gatepost {

class LocalConsole;
class ScreenModel;

// From the start of the run: the console's drawing is kept for terminals that attach later.
void KeepConsoleForSeat(LocalConsole& console);
// The console's screen as kept for attaching terminals; null when this run keeps none.
const ScreenModel* KeptConsoleScreen();
// Listens once the node is known. A failure is logged in GATEPOST.ERR and the call goes on.
void OpenSysopSeat();
// Drops every attached terminal and removes the socket.
void CloseSysopSeat();
// The sysop's shell for a key typed on an attached terminal runs there, on a pseudo-terminal
// the door lends it. True when the latest keys came from a terminal still attached.
bool AttachedTerminalTyping();
// Hands the pseudo-terminal's master side to that terminal; false when it cannot take it now.
bool LendToAttachedTerminal(int masterFd);
// The shell has ended: that terminal gets the door's screen again.
void AttachedTerminalBack();

// For a signal handler: removes the socket (async-signal-safe).
void RemoveSeatSocketFromSignal();

}  // namespace gatepost
