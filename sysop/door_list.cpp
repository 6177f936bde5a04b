/*
 * Prints one line for each running door, or a notice when there is none, and returns the exit
 * status.
 */
#include "sysop/door_list.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "door/seat/run_folder.h"
#include "sysop/running_doors.h"

namespace gatepost::sysop {

int ListDoors(const std::string& folder) {
  const std::string refused = CheckRunFolder(folder, ::geteuid());
  // A folder that fails the check is an error only when it exists; a missing folder falls through
  // to the listing.
  if (!refused.empty() && ::access(folder.c_str(), F_OK) == 0) {
    std::fprintf(stderr, "gatepost-sysop: %s\n", refused.c_str());
    return 1;
  }
  const std::vector<RunningDoor> doors = RunningDoors(folder);
  for (const RunningDoor& door : doors)
    std::printf("%s\n", DoorLine(door).c_str());
  if (doors.empty()) std::printf("No door is running.\n");
  return 0;
}

}  // namespace gatepost::sysop
