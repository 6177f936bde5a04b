// Failures that end the run outside the error trap, with a message for the local screen alone.
#pragma once

#include <string>

namespace gatepost {

// When there is no local screen to show the message, as under a board that gives the door no
// terminal, the sysop still finds the reason on standard error (unless the caller is there)
// and the error's line in GATEPOST.ERR, with the cause (the reason, unless given) under it and
// the remedy, where known, under that.
void ReportUnseenFailure(int number, const std::string& reason,
                         const std::string& cause = std::string(),
                         const std::string& fix = std::string());

}  // namespace gatepost
