/// @file
/// The life of the door process around the program's entry: the command line, the local
/// terminal (set up and always put back), signals, and the exit code.
#pragma once

namespace gatepost {

/// Runs entry as the door's program and returns the exit code for main to return:
///   int main(int argc, char** argv) { return gatepost::RunDoor(argc, argv, MyDoor); }
/// An entry that returns after DoorInit without calling DoorExit ends as DoorExit "N" would end
/// it: the drop file is written back all the same.
int RunDoor(int argc, char** argv, void (*entry)());

}  // namespace gatepost
