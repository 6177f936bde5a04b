// Failures that end the run outside the error trap, with a message for the local screen alone.
#pragma once

#include <string>

namespace gatepost {

// Appends the error's line to GATEPOST.ERR; a log that cannot be written is let be.
void LogError(int number);

// When there is no local screen to show the message, as under a board that gives the door no
// terminal, the sysop still finds the reason on standard error (unless the caller is there)
// and the error's line in GATEPOST.ERR.
void ReportUnseenFailure(int number, const std::string& reason);

}  // namespace gatepost
