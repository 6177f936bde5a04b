// GATEPOST.ERR, the door's error log in its current folder, and its copy in the system log.
#pragma once

#include <string>

namespace gatepost {

// Appends the entry (lines ending in CR LF) to the log and sends each line to the system log.
// When the log cannot be written the system log also says why and what to do.
void WriteErrorLog(const std::string& entry);

// The door's current folder, for messages that name it ("." when it cannot be told).
std::string CurrentFolder();

// "the user the door runs as (uid 1000)".
std::string DoorUserWords();

}  // namespace gatepost
