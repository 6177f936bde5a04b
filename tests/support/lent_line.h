// A caller line the test owns and lends to the door: every OpenComm gets a handle on it, and
// the line outlives the handle's close, so that a re-open in the same test finds it again.
#pragma once

#include <memory>

#include "door/platform.h"

namespace gatepost::testing {

// Puts the line in place at once (open, as a remote call's line); a line already open is
// swapped for it. Later opens get the same line.
void UseCallerLine(std::unique_ptr<CallerLine> line);

// The opener that lends the test's line; with none lent it opens the real line.
LineOpener LendingOpener();

// Drops the lent line.
void ForgetLentLine();

// The door's caller line forgotten as at program start, and none lent: the next OpenComm
// opens the real line the choice names.
void ResetCallerLine();

}  // namespace gatepost::testing
