// The running doors, one a line.
#pragma once

#include <string>

namespace gatepost::sysop {

// Prints a line for each door of the run folder; the exit status.
int ListDoors(const std::string& folder);

}  // namespace gatepost::sysop
