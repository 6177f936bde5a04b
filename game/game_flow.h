// The game's outer flow: the questions read, title, ANSI and colour checks, the menu, help,
// top scores and quit.
#pragma once

#include <cstdint>

namespace lagoon {

// Title screen, the terminal checks, then the menu. Never returns.
[[noreturn]] void StartGame();
// The menu loop; it ends only when the caller quits or the call ends.
[[noreturn]] void MainMenu();
// The two help screens; the menu comes back after the caller's key.
void ShowHelp();
// The board's top scores; the menu comes back after the caller's key.
void ShowTopScores();
// The closing screen, then the normal exit.
[[noreturn]] void QuitGame();
// The normal exit: the caller's colour setting back, then DoorExit "N".
[[noreturn]] void LeaveGame();

// The colour setting found before the colour question, put back at the normal exit.
extern std::int16_t SavedColorMode;

// Seconds the menu and the colour question wait for a key.
inline constexpr long kMenuTimeout = 160;

}  // namespace lagoon
