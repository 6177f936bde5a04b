// The echo of what the caller or the sysop types into an input.
#pragma once

#include <string_view>

namespace gatepost {

// Shows typed text as Display shows raw text in the colours (at the door's cursor, on both
// screens, the status clock after), built without the markup's copies. `intoInput`: the input
// keeps track of what stands on the status bar (io/status_clock.h), and the clock fields are
// drawn only where they changed.
void DisplayTyped(std::string_view text, int fg, int bg, bool intoInput);

}  // namespace gatepost
