#include <unistd.h>

#include "door/serial/caller_line.h"
#include "door/serial/comm_control.h"
#include "door/serial/line_kinds.h"

namespace gatepost {

std::unique_ptr<CallerLine> OpenCallerLine(const LineChoice& choice, int port, long speed,
                                           int handshake, std::string& error) {
  std::unique_ptr<CallerLine> line;
  switch (choice.kind) {
    case LineChoice::Kind::Stdio:
      line = OpenStreamLine(STDIN_FILENO, STDOUT_FILENO, "standard input/output", error);
      break;
    case LineChoice::Kind::Socket:
      line = OpenStreamLine(choice.socketFd, choice.socketFd,
                            "socket descriptor " + std::to_string(choice.socketFd), error);
      break;
    case LineChoice::Kind::Serial: {
      std::string path = SerialDevicePath(port);
      if (path.empty()) {
        error = "COM" + std::to_string(port) + ": no such port (ports 1 to 4)";
        return nullptr;
      }
      line = OpenSerialDeviceLine(path, speed, handshake, error);
      break;
    }
  }
  if (line != nullptr && choice.telnet) line = WithTelnet(std::move(line));
  return line;
}

}  // namespace gatepost
