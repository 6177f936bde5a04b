#include <gatepost/program.h>

#include "run_game.h"

int main(int argc, char** argv) {
  return gatepost::RunDoor(argc, argv, lagoon::RunGame);
}
