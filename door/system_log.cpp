/*
 * Builds one syslog-style datagram (priority, local time stamp, identity and process id, then the
 * line) and sends it to the Unix socket named by logPath, which SetSystemLogPath can replace. Each
 * send opens a non-blocking datagram socket, ignores the result of sendto and closes the socket
 * again, so a missing, full or refusing log drops the line and no error reaches the caller.
 */
#include "door/system_log.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include <gatepost/door_record.h>
#include <gatepost/text.h>

#include "door/command_line.h"

namespace gatepost {

namespace {

// Read on each SendToSystemLog call; an empty path turns sending off.
std::string logPath = kSystemLogPath;

// Error priority of the user facility, as syslog(3) numbers them: facility 1 * 8 + priority 3.
constexpr int kUserError = 1 * 8 + 3;

// "Dec 13 17:20:05", the stamp syslog(3) gives its lines.
std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  // %e pads a one-digit day with a blank, as syslog lines do: the 5th comes out as " 5".
  std::strftime(text, sizeof text, "%b %e %T", &local);
  return text;
}

}  // namespace

std::string SystemLogIdent() {
  std::string ident;
  for (char c : Door.DoorShortName) {
    // Blanks, '[' and ':' are dropped because they mark where the ident ends in the "ident[pid]: "
    // prefix; "Lagoon: 2" becomes "lagoon2". Bytes of 128 and up are negative as char and fail the
    // first test.
    if (c > ' ' && c < 127 && c != '[' && c != ':') ident += c;
  }
  if (ident.empty()) ident = ProgramName();
  if (ident.empty()) ident = "gatepost";
  return LowerCase(ident);
}

void SendToSystemLog(std::string_view line) {
  if (logPath.empty()) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the path and its closing NUL, so a path that long is dropped rather than
  // cut.
  if (logPath.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, logPath.c_str(), logPath.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  // Gives, for example, "<11>Dec 13 17:20:05 lagoon[4242]: " ahead of the text.
  std::string message = "<" + std::to_string(kUserError) + ">" + Stamp() + " " + SystemLogIdent() +
                        "[" + std::to_string(::getpid()) + "]: ";
  for (char c : line) {
    // Line breaks are removed so one call always makes one log record.
    if (c != '\r' && c != '\n') message += c;
  }
  const ssize_t ignored = ::sendto(fd, message.data(), message.size(), MSG_NOSIGNAL,
                                   reinterpret_cast<const sockaddr*>(&address), sizeof address);
  (void)ignored;
  ::close(fd);
}

void SetSystemLogPath(std::string path) {
  logPath = std::move(path);
}

}  // namespace gatepost
