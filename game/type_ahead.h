#pragma once

namespace lagoon {

// Drops the keys typed before the game asks: those of the caller, and the ordinary keys of the
// sysop (the sysop's hot keys still count).
void DropTypeAhead();

}  // namespace lagoon
