#include <gatepost/data_files.h>
#include <gatepost/program.h>

#include "command_help.h"
#include "run_game.h"

int main(int argc, char** argv) {
  // The screens and the questions are found where the door was installed, wherever the board
  // starts it.
  gatepost::SetInstalledDataFolder(LAGOON_DATA_FOLDER);
  gatepost::SetDoorHelp(lagoon::UsageText(), lagoon::VersionText());
  return gatepost::RunDoor(argc, argv, lagoon::RunGame);
}
