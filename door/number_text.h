#pragma once

#include <string>

namespace gatepost {

// A number as the door puts it after a word: a blank in front (the minus sign instead for a
// negative value) and nothing after, so "Minutes Used:" + NumberText(12) reads "Minutes Used: 12".
std::string NumberText(long value);

}  // namespace gatepost
