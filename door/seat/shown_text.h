// Text a door sends about itself (its title, its caller's name) as gatepost-sysop shows it on
// its own terminal, by the console's rule: each character as its glyph, never as a control.
#pragma once

#include <string>
#include <string_view>

namespace gatepost {

// The UTF-8 text read as the PC characters it shows (a character the PC set lacks, or bytes
// that are no UTF-8, as "?"), each then given as its glyph on a UTF-8 terminal, as its stand-in
// on any other: a control (C0, DEL, C1) never reaches the terminal as one.
std::string ShownOnTerminal(std::string_view utf8, bool utf8Terminal);

}  // namespace gatepost
