// DOOR32.SYS names the caller's line by two lines: the kind of line (0 local, 1 serial,
// 2 telnet) and its handle. Boards do not agree on the first: some write 0 with the caller's
// socket as the handle, some 2 with -1 and the caller on standard input/output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gatepost {

struct Door32Line {
  enum class Route { Local, Serial, Socket, Stdio };
  Route route = Route::Local;
  long handle = 0;  // Serial: the COM port; Socket: the descriptor
};

// A handle that is an open socket is the caller, whatever line 1 says (unless it says
// serial); otherwise 0 is a local call, 1 the serial port of that number, anything else the
// caller on standard input/output.
Door32Line Door32LineOf(std::string_view commType, std::string_view handle);

// The same from the file, read quietly: nothing when it cannot be read (its reader reports
// that when the door starts).
std::optional<Door32Line> PeekDoor32Line(const std::string& path);

}  // namespace gatepost
