#pragma once

#include <string>
#include <vector>

namespace gatepost {

// The program's arguments (without the program name), as the door was started.
void SetCommandLine(const std::vector<std::string>& args);
const std::vector<std::string>& CommandArgs();
// The command tail: the arguments joined by single blanks.
std::string CommandTail();

}  // namespace gatepost
