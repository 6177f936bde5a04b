// The system log: every line of the door's error log goes there too (syslog's socket,
// /dev/log), so that `journalctl -t lagoon` shows a failure even where GATEPOST.ERR cannot be
// written. Sending never blocks and never fails the door: without a system log the line is
// dropped.
#pragma once

#include <string>
#include <string_view>

namespace gatepost {

// The name the door's lines carry: its short name in small letters ("lagoon"), else the
// program's name, else "gatepost".
std::string SystemLogIdent();

// Sends one line (at error priority, user facility) to the system log.
void SendToSystemLog(std::string_view line);

inline constexpr const char* kSystemLogPath = "/dev/log";

// The socket the lines go to; tests put one of their own in place of /dev/log (empty: none).
void SetSystemLogPath(std::string path);

}  // namespace gatepost
