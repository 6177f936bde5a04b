#include "door/data_files.h"
#include "door/program.h"
#include "game/run_game.h"

int main(int argc, char** argv) {
  // The screens and the questions are found where the door was installed, wherever the board
  // starts it.
  gatepost::SetInstalledDataFolder(LAGOON_DATA_FOLDER);
  return gatepost::RunDoor(argc, argv, lagoon::RunGame);
}
