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

namespace gatepost {

// True when LOCAL stands in the command tail as a whole word, in any letter case.
bool CommandTailHasLocal();

}  // namespace gatepost
