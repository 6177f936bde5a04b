// The command line the door was started with, as the board gave it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gatepost {

// The program's name as it was started, without its folder ("lagoon").
void SetProgramName(std::string_view argument0);
const std::string& ProgramName();

// The program's arguments (without the program name), as the door was started.
void SetCommandLine(const std::vector<std::string>& args);
const std::vector<std::string>& CommandArgs();
// The command tail: the arguments joined by single blanks.
std::string CommandTail();

// True when LOCAL stands in the command tail as a whole word, in any letter case. A word
// holding it (/usr/local/...) does not count.
bool CommandTailHasLocal();

// The value of the first word after the configuration path that starts with `key` (such as
// "DROPFILE:") in any letter case: the rest of the word, as given. Nothing when no word does.
std::optional<std::string> CommandWordValue(std::string_view key);

}  // namespace gatepost
