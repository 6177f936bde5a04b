/*
 * Opens the caller line the sysop's choice names: standard input/output, an inherited socket, a
 * connection to the board, or a COM port's serial device. It wraps the line in telnet when the
 * choice asks for it. On failure it returns null and leaves a message in error.
 */
#include <unistd.h>

#include <string>

#include "door/serial/caller_line.h"
#include "door/serial/comm_control.h"
#include "door/serial/line_kinds.h"

namespace gatepost {

namespace {

// What a descriptor is open on, for the sysop: "/dev/null", "a closed descriptor" ...
std::string DescriptorTarget(int fd) {
  // readlink does not end its result with a NUL, so one byte is kept free and the returned length
  // bounds the string; when readlink fails for any reason, the text becomes "a closed descriptor".
  char target[256] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length))
                    : std::string("a closed descriptor");
}

}  // namespace

std::unique_ptr<CallerLine> OpenCallerLine(const LineChoice& choice, int port, long speed,
                                           int handshake, std::string& error) {
  std::unique_ptr<CallerLine> line;
  switch (choice.kind) {
    case LineChoice::Kind::Stdio:
      // Reading /dev/null would look like a caller who hung up at once.
      if (!CarriesACaller(STDIN_FILENO)) {
        error = "standard input (" + DescriptorTarget(STDIN_FILENO) +
                ") is no terminal, socket or pipe: no caller on it";
        return nullptr;
      }
      line = OpenStreamLine(STDIN_FILENO, STDOUT_FILENO, "standard input/output", error);
      break;
    case LineChoice::Kind::Socket:
      line = OpenStreamLine(choice.socketFd, choice.socketFd,
                            "socket descriptor " + std::to_string(choice.socketFd), error);
      break;
    case LineChoice::Kind::Connect:
      line = choice.socketPath.empty() ? OpenLoopbackLine(choice.port, error)
                                       : OpenUnixSocketLine(choice.socketPath, error);
      break;
    case LineChoice::Kind::Serial: {
      std::string path = SerialDevicePath(port);
      if (path.empty()) {
        // SerialDevicePath gives an empty path for ports outside 1 to 4, for example COM5.
        error = "COM" + std::to_string(port) + ": no such port (ports 1 to 4)";
        return nullptr;
      }
      line = OpenSerialDeviceLine(path, speed, handshake, error);
      break;
    }
  }
  // Telnet goes on last, over whichever line was opened; WithTelnet writes its greeting on the
  // first wrap in a run only.
  if (line != nullptr && choice.telnet) line = WithTelnet(std::move(line));
  return line;
}

}  // namespace gatepost
