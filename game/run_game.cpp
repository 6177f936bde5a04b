#include "run_game.h"

#include <gatepost/door_init.h>
#include <gatepost/door_record.h>

#include "game_flow.h"
#include "game_identity.h"
#include "scores_file.h"

namespace lagoon {

void RunGame() {
  using gatepost::Door;
  Door.DoorTitle = kGameTitle;
  Door.DoorShortName = kGameShortName;
  Door.DoorVersion = std::string(" ") + kGameVersion;
  gatepost::DoorInit();
  gatepost::CloseConfigurationFile();
  gatepost::DetectAnsi();
  RemoveScoresLeftovers();
  // From here on a failure in the game's own steps goes to the game's trap.
  StartGame();
}

}  // namespace lagoon
