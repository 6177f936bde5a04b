// Names that other callers see: the PC set's letters 128..159 share their bytes with the C1
// controls, which a terminal that is not a PC's acts on (0x9D opens a window title, 0x9B a
// control sequence). In a name kept for others they become the plain letters they look like.
#pragma once

#include <string>
#include <string_view>

namespace lagoon {

// The text with each byte 128..159 as its plain look-alike ("Müller" as "Muller", "£" as "L");
// every other byte as it is.
std::string WithPlainLetters(std::string_view text);

}  // namespace lagoon
