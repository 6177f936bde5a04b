// The game's outer flow: title, ANSI and colour checks, the menu, help and quit.
#pragma once

namespace lagoon {

[[noreturn]] void StartGame();
[[noreturn]] void MainMenu();
void ShowHelp();
[[noreturn]] void QuitGame();
[[noreturn]] void LeaveGame();

// The colour setting found before the colour question, put back at the normal exit.
extern int SavedColorMode;

}  // namespace lagoon
