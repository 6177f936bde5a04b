/// @file
/// The code the door process ends with, and ending it.
#pragma once

namespace gatepost {

/// Records the code the program ends with; the last one recorded counts.
void SetExitCode(int code);
/// The code recorded last, 0 when none was.
int RecordedExitCode();

/// Ends the program with the recorded code (0 when none was recorded). The program's entry
/// puts the terminal back before the process goes.
[[noreturn]] void EndProgram();

}  // namespace gatepost
