#include "sysop/door_list.h"

#include <unistd.h>

#include <cstdio>

#include "door/seat/run_folder.h"
#include "door/seat/seat_protocol.h"
#include "sysop/door_connection.h"

namespace gatepost::sysop {

namespace {

// How long a door may take to answer: it answers from its wait, at once.
constexpr int kAnswerMs = 2000;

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
      std::printf("node %d: %s\n", NodeOfSocketName(name), frame.payload.c_str());
    } else if (frame.type == SeatMessage::kInfo && ParseSeatInfo(frame.payload, info)) {
      std::printf("node %-3d %-20s %-24s %4d min  %-6s since %s\n", info.node, info.title.c_str(),
                  info.caller.c_str(), info.minutesLeft, info.line.c_str(), info.started.c_str());
    } else {
      continue;
    }
    ++listed;
  }
  if (listed == 0) std::printf("No door is running.\n");
  return 0;
}

}  // namespace gatepost::sysop
