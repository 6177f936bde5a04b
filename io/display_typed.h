// The echo of what the caller or the sysop types into an input.
#pragma once

#include <string_view>

namespace gatepost {

// Shows typed text as Display shows raw text in the colours (at the door's cursor, on both
// screens, the status clock after), built without the markup's copies.
void DisplayTyped(std::string_view text, int fg, int bg);

}  // namespace gatepost
