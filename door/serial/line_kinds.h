// The kinds of caller line, each opened on its own; OpenCallerLine picks one from the
// sysop's words. Each returns null on failure and then says in `error` which line failed and
// why.
#pragma once

#include <memory>
#include <string>

#include "door/serial/caller_line.h"

namespace gatepost {

// A caller on descriptors the door was handed (standard input/output, an inherited socket):
// a terminal is put into raw mode and back; the descriptors are never closed. `name` names
// the line in messages.
std::unique_ptr<CallerLine> OpenStreamLine(int readFd, int writeFd, const std::string& name,
                                           std::string& error);

// A connection to a board listening on 127.0.0.1 at the port.
std::unique_ptr<CallerLine> OpenLoopbackLine(int port, std::string& error);

// A connection to a board listening on a Unix stream socket at the path.
std::unique_ptr<CallerLine> OpenUnixSocketLine(const std::string& path, std::string& error);

// A serial device with a modem, opened by path.
std::unique_ptr<CallerLine> OpenSerialDeviceLine(const std::string& path, long speed, int handshake,
                                                 std::string& error);

// The device of COM port 1..4: GATEPOST_COM1..GATEPOST_COM4 when set, else /dev/ttyS0..3.
// Empty for any other port.
std::string SerialDevicePath(int port);

// Telnet on top of a line. The first one in a run asks the client for character mode with
// the door echoing.
std::unique_ptr<CallerLine> WithTelnet(std::unique_ptr<CallerLine> line);
// Forgets that the client was asked (a new run, for tests).
void ForgetTelnetGreeting();

// UTF-8 on top of a line (over its telnet layer, when it has one).
std::unique_ptr<CallerLine> WithUtf8(std::unique_ptr<CallerLine> line);

}  // namespace gatepost
