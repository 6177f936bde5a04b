#include "sysop/running_doors.h"

#include <cstdio>
#include <string_view>

#include "door/lowlevel/local_terminal.h"
#include "door/seat/peer_check.h"
#include "door/seat/run_folder.h"
#include "door/seat/shown_text.h"
#include "sysop/door_connection.h"

namespace gatepost::sysop {

namespace {

// How long a door may take to answer: it answers from its wait, at once.
constexpr int kAnswerMs = 2000;

bool TerminalShowsUtf8() {
  static const bool utf8 = TerminalIsUtf8();
  return utf8;
}

// A door's text as this terminal may show it: glyphs, never controls.
std::string Shown(std::string_view text) {
  return ShownOnTerminal(text, TerminalShowsUtf8());
}

// Filled to `width` characters (on a UTF-8 terminal a glyph of several bytes is one), as
// printf's width fills a text of single bytes.
std::string Padded(std::string text, std::size_t width) {
  std::size_t characters = 0;
  for (char byte : text) {
    const bool continuation = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    characters += continuation && TerminalShowsUtf8() ? 0 : 1;
  }
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

}  // namespace

std::vector<RunningDoor> RunningDoors(const std::string& folder, int node) {
  std::vector<RunningDoor> doors;
  for (const std::string& name : NodeSockets(folder)) {
    RunningDoor door;
    door.path = folder + "/" + name;
    door.node = NodeOfSocketName(name);
    if (node > 0 && door.node != node) continue;
    DoorConnection connection(door.path, kHelloList);
    SeatFrame frame;
    if (connection.fd() < 0 || !PeerProcess(connection.fd(), door.pid) ||
        !connection.Next(frame, kAnswerMs)) {
      continue;
    }
    if (frame.type == SeatMessage::kRefused) {
      door.refusal = frame.payload;
    } else if (frame.type != SeatMessage::kInfo || !ParseSeatInfo(frame.payload, door.info)) {
      continue;
    }
    doors.push_back(std::move(door));
  }
  return doors;
}

std::string DoorLine(const RunningDoor& door) {
  const std::string where = std::to_string(door.node) + "." + std::to_string(door.pid);
  if (!door.refusal.empty()) return "node " + where + ": " + Shown(door.refusal);
  const SeatInfo& info = door.info;
  char minutes[16];
  std::snprintf(minutes, sizeof minutes, "%4d min", info.minutesLeft);
  return "node " + Padded(where, 9) + " " + Padded(Shown(info.title), 20) + " " +
         Padded(Shown(info.caller), 24) + " " + minutes + "  " + Padded(Shown(info.line), 6) +
         " since " + Shown(info.started);
}

}  // namespace gatepost::sysop
