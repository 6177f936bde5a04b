// What the far end of a line has been sent: everything a descriptor holds, read until nothing
// more arrives.
#pragma once

#include <string>

namespace gatepost::testing {

// Reads until no byte arrives within quietMs milliseconds (0: only what is there now; -1:
// no limit) or the line ends.
std::string ReadUntilQuiet(int fd, int quietMs = 0);

}  // namespace gatepost::testing
