/// @file
/// The end of every normal run: the drop file written back and the caller returned to the
/// board.
#pragma once

#include <string>

namespace gatepost {

/// Ends the run: goodbye lines ("Y"), drop file written back, hang-up and exit code ("G"),
/// caller line closed. Any other mode acts like "N". Never returns.
[[noreturn]] void DoorExit(const std::string& mode);

}  // namespace gatepost
