#include <gatepost/data_files.h>
#include <gatepost/program.h>

#include "command_help.h"
#include "game_files.h"
#include "run_game.h"

int main(int argc, char** argv) {
  // The screens and the questions are found where the door was installed, wherever the board
  // starts it.
  gatepost::SetInstalledDataFolder(LAGOON_DATA_FOLDER);
  gatepost::SetDoorHelp(lagoon::UsageText(), lagoon::VersionText());
  lagoon::NoteCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
  return gatepost::RunDoor(argc, argv, lagoon::RunGame);
}
