#pragma once

namespace lagoon {

// The program's entry: names the game to the toolkit, starts it and hands over to the game.
void RunGame();

}  // namespace lagoon
