// What the door looks after while it waits outside an input (see door/lowlevel/wait.h).
#pragma once

#include "door/lowlevel/wait.h"

namespace gatepost {

// In a pause every hot key the sysop types acts at once; while output waits for a line that
// takes nothing, F8 does (other keys keep their turn for the next prompt). Either way the
// status bar follows the clock and the idle and time limits end the call as at a prompt.
// Returns when it wants to look again.
long WatchWhileTheDoorWaits(Waiting waiting, bool newKeys);

}  // namespace gatepost
