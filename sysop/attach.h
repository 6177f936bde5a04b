// Attaching the sysop's terminal to one door.
#pragma once

#include <string>

namespace gatepost::sysop {

// Shows node's door on this terminal until Ctrl-] or the call's end; the exit status.
int AttachToNode(const std::string& folder, int node);

}  // namespace gatepost::sysop
