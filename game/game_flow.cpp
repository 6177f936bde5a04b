// PLACEHOLDER: replaced by the real routine.
#include "game/game_flow.h"
#include "door/door_exit.h"
namespace lagoon {
int SavedColorMode = 0;
void StartGame() { gatepost::DoorExit("N"); }
void MainMenu() { gatepost::DoorExit("N"); }
void ShowHelp() {}
void QuitGame() { gatepost::DoorExit("N"); }
void LeaveGame() { gatepost::DoorExit("N"); }
}  // namespace lagoon
