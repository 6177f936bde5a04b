// Who brought the game to the caller: shown by QuitGame. The board and its numbers are
// fictional (555-01xx numbers are set aside for fiction).
#pragma once

namespace lagoon {

inline constexpr const char* kPublisherBoard = "The Sunken Reef BBS";
// Each dash between "}" markers, so it shows in white.
inline constexpr const char* kPublisherNumbers = "(305) 555}-}0142 or (305) 555}-}0199";

// Shows the four closing lines on a cleared screen.
void ShowClosingLines();

}  // namespace lagoon
