// Start-up: the first calls of every door run.
#pragma once

#include <string>

namespace gatepost {

// Checks the system, starts the time bookkeeping, reads the command tail and the configuration
// file, recognises the drop file and runs its reader, decides local or remote, opens the
// caller line and clears both screens. Leaves the configuration file open (see
// CloseConfigurationFile).
void DoorInit();
void CloseConfigurationFile();

// Asks the caller's terminal for its cursor position and turns ANSI on when it answers.
void DetectAnsi();

// The kind code (1..11) of a drop-file path by the end of its upper-cased name, 0 for none.
int RecogniseDropFile(const std::string& upperCasedPath);

// Before anything else of the run: whether the caller is on standard input/output, so that
// the door's terminal is the caller's and no local screen. The tail's STDIO says so; without
// a word that names the line, a DOOR32.SYS may.
bool CallerOnStandardStreams();

}  // namespace gatepost
