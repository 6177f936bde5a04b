// The command line the door was started with, as the board gave it.
#pragma once

#include <string>
#include <vector>

namespace gatepost {

// The program's arguments (without the program name), as the door was started.
void SetCommandLine(const std::vector<std::string>& args);
const std::vector<std::string>& CommandArgs();
// The command tail: the arguments joined by single blanks.
std::string CommandTail();

// True when LOCAL stands in the command tail as a whole word, in any letter case. A word
// holding it (/usr/local/...) does not count.
bool CommandTailHasLocal();

}  // namespace gatepost
