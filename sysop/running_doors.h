// The doors of the run folder, each with its node, process id and line of the list.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "door/seat/seat_protocol.h"

namespace gatepost::sysop {

struct RunningDoor {
  std::string path;  // its socket
  int node = 0;
  pid_t pid = 0;
  SeatInfo info;
  std::string refusal;  // when the door will not talk to this user: why
  bool answers = true;  // false: it is there but does not answer (stopped, or in the shell)
};

// Every door that is there, in node order; node > 0 keeps only that node's. All are asked at
// once and given one bound together: a door that does not answer is left alone.
std::vector<RunningDoor> RunningDoors(const std::string& folder, int node = 0);

// The door's line of the list: "node 1.4711  LAGOON QUIZ  Ann Caller ...".
std::string DoorLine(const RunningDoor& door);

}  // namespace gatepost::sysop
