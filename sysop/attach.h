// Attaching the sysop's terminal to one door.
#pragma once

#include <sys/types.h>

#include <string>

namespace gatepost::sysop {

// Shows a door of the node on this terminal until Ctrl-] or the call's end: the one of `pid`,
// or (pid 0) the node's only one, or the one the sysop picks when there are several. The exit
// status.
int AttachToNode(const std::string& folder, int node, pid_t pid);

}  // namespace gatepost::sysop
