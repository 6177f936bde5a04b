// The game's entries in GATEPOST.ERR: the error line as the toolkit writes it, then the cause
// on a line of its own, indented by two blanks, and what to do, where that is known.
#pragma once

#include <string>

namespace lagoon {

// Never fails: a log that cannot be written is left as it is.
void LogGameFault(int number, const std::string& cause, const std::string& fix = std::string());

}  // namespace lagoon
