#include "sysop/door_list.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "door/lowlevel/local_terminal.h"
#include "door/seat/run_folder.h"
#include "door/seat/seat_protocol.h"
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

int ListDoors(const std::string& folder) {
  const std::string refused = CheckRunFolder(folder, ::geteuid());
  if (!refused.empty() && ::access(folder.c_str(), F_OK) == 0) {
    std::fprintf(stderr, "gatepost-sysop: %s\n", refused.c_str());
    return 1;
  }
  int listed = 0;
  for (const std::string& name : NodeSockets(folder)) {
    DoorConnection door(folder + "/" + name, kHelloList);
    SeatFrame frame;
    if (door.fd() < 0 || !door.Next(frame, kAnswerMs)) continue;
    SeatInfo info;
    if (frame.type == SeatMessage::kRefused) {
      std::printf("node %d: %s\n", NodeOfSocketName(name), Shown(frame.payload).c_str());
    } else if (frame.type == SeatMessage::kInfo && ParseSeatInfo(frame.payload, info)) {
      std::printf("node %-3d %s %s %4d min  %s since %s\n", info.node,
                  Padded(Shown(info.title), 20).c_str(), Padded(Shown(info.caller), 24).c_str(),
                  info.minutesLeft, Padded(Shown(info.line), 6).c_str(),
                  Shown(info.started).c_str());
    } else {
      continue;
    }
    ++listed;
  }
  if (listed == 0) std::printf("No door is running.\n");
  return 0;
}

}  // namespace gatepost::sysop
