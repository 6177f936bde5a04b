/// @file
/// Start-up: the first calls of every door run.
#pragma once

namespace gatepost {

/// Checks the system, starts the time bookkeeping, reads the command tail and the configuration
/// file, recognises the drop file and runs its reader, decides local or remote, opens the
/// caller line and clears both screens. Leaves the configuration file open (see
/// CloseConfigurationFile).
void DoorInit();
/// Closes the configuration file start-up left open.
void CloseConfigurationFile();

/// Asks the caller's terminal for its cursor position and turns ANSI on when it answers; a
/// terminal that answers is then asked whether it shows UTF-8, which the caller line speaks from
/// then on (the tail's UTF8 or CP437 decides instead).
void DetectAnsi();

}  // namespace gatepost
