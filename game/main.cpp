#include "door/program.h"
#include "game/run_game.h"

int main(int argc, char** argv) {
  return gatepost::RunDoor(argc, argv, lagoon::RunGame);
}
