#include "run_game.h"

#include <gatepost/door_init.h>
#include <gatepost/door_record.h>

#include "game_flow.h"
#include "scores_file.h"

namespace lagoon {

void RunGame() {
  using gatepost::Door;
  Door.DoorTitle = "LAGOON QUIZ";
  Door.DoorShortName = "LAGOON";
  Door.DoorVersion = " 1.00";
  gatepost::DoorInit();
  gatepost::CloseConfigurationFile();
  gatepost::DetectAnsi();
  RemoveScoresLeftovers();
  // From here on a failure in the game's own steps goes to the game's trap.
  StartGame();
}

}  // namespace lagoon
