// The life of the door process around the program's entry: the command line, the local
// terminal (set up and always put back), signals, and the exit code.
#pragma once

namespace gatepost {

// Runs entry as the door's program and returns the exit code for main to return.
int RunDoor(int argc, char** argv, void (*entry)());

}  // namespace gatepost
