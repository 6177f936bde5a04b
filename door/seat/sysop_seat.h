// The sysop's seat: every running door listens on a socket of its run folder, and terminals
// attached there (gatepost-sysop) see what the local console shows and type as at its
// keyboard. With nobody attached it costs no wake-up: the socket only sits in the door's polls.
#pragma once

namespace gatepost {

class LocalConsole;
class ScreenModel;

// How the console's screen is drawn again, from the door's own record of the call, for a
// terminal that attaches: `possible` says whether the record is there now, `draw` draws it.
struct ConsoleRedraw {
  bool (*possible)() = nullptr;
  void (*draw)() = nullptr;
};

// From the start of the run: the console's drawing is kept for terminals that attach later.
// While its screen can be drawn again and it has no terminal of its own, nothing of it is drawn
// or kept while no terminal is attached.
void KeepConsoleForSeat(LocalConsole& console, ConsoleRedraw redraw = {});
// The console's screen as kept for attaching terminals; null when this run keeps none now.
const ScreenModel* KeptConsoleScreen();
// What the console's screen can be drawn again from has changed (the call's start, the caller's
// terminal found to take ANSI): with nobody attached, the console may go unwatched from now on.
void LookAwayFromConsole();
// Listens once the node is known. A failure is logged in GATEPOST.ERR and the call goes on.
void OpenSysopSeat();
// Drops every attached terminal and removes the socket; the console is no longer kept.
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
