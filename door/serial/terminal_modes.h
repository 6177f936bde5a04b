// The terminal settings a caller line runs under, and setting them safely.
#pragma once

#include <termios.h>

namespace gatepost {

// A caller on a terminal (a board's pseudo-terminal): every byte through as it is, both ways;
// no echo, no line editing, no CR/LF translation, no signal keys and no XON/XOFF.
void MakeCallerRaw(termios& modes);

// A serial device with a modem: raw as above, 8 data bits, no parity, one stop bit, receiver
// on, modem lines ignored by the kernel (the door watches DCD itself), never a hang-up on
// close. speed 0 keeps the speed as found; handshake 1 XON/XOFF, 2 RTS/CTS, 3 both.
void MakeSerialModes(termios& modes, long speed, int handshake);

// Whether two descriptors are the same terminal.
bool SameTerminal(int one, int other);

// tcsetattr at once; works from a background process group too. False on failure (errno set).
bool SetTerminalModes(int fd, const termios& modes);

}  // namespace gatepost
