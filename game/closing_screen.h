// Who brought the game to the caller: the board and its sysop, as the configuration file names
// them. Shown by QuitGame.
#pragma once

namespace lagoon {

// Shows the closing lines on a cleared screen.
void ShowClosingLines();

}  // namespace lagoon
