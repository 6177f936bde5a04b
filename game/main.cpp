#include <gatepost/program.h>

#include "game_files.h"
#include "run_game.h"

int main(int argc, char** argv) {
  lagoon::NoteCommandLine({argv + (argc > 0 ? 1 : 0), argv + argc});
  return gatepost::RunDoor(argc, argv, lagoon::RunGame);
}
