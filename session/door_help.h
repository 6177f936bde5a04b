// A door's own `--help` and `--version`.
#pragma once

#include <string>
#include <vector>

namespace gatepost {

// True when the door has a help text (SetDoorHelp).
bool DoorHasHelp();
// Prints the help or the version when they are the only word; true when it did.
bool AnswerHelpWords(const std::vector<std::string>& args);

}  // namespace gatepost
