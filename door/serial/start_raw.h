// A board hands a door on standard input/output a pseudo-terminal that is still line-edited:
// until the door makes it raw, a caller's Ctrl-C, Ctrl-\ or Ctrl-Z (a telnet client's
// negotiation at connect holds such bytes) is turned into a signal by the terminal. The door
// makes that line raw first thing, keeps the modes it found, and puts them back at the end.
#pragma once

#include <termios.h>

namespace gatepost {

// Standard input and output, where they are terminals, go raw now.
void MakeStandardStreamsRaw();
// The modes fd's terminal had before MakeStandardStreamsRaw; false when it did not take it.
bool ModesFoundAtStart(int fd, termios& found);
// Puts the modes found back (async-signal-safe); the line stays usable.
void RestoreModesFoundAtStart();
// Forgets them, as at program start.
void ForgetModesFoundAtStart();

}  // namespace gatepost
