/// @file
/// The life of the door process around the program's entry: the command line, the local
/// terminal (set up and always put back), signals, and the exit code.
#pragma once

#include <string>

namespace gatepost {

/// What the door prints for `--help` (or `-h`) and for `--version` given as its only word:
/// RunDoor prints it to standard output and returns 0 before anything else, so neither the
/// caller line nor a drop file is touched. Once set, a start without any word also names
/// `PROGRAM --help` under its message. Call it before each RunDoor: a call does not keep the
/// texts once its command line is read.
void SetDoorHelp(std::string usage, std::string version);

/// The toolkit's version ("1.0.0"), for a door's --version.
const char* GatepostVersion();

/// Runs entry as the door's program and returns the exit code for main to return:
///   int main(int argc, char** argv) { return gatepost::RunDoor(argc, argv, MyDoor); }
/// An entry that returns after DoorInit without calling DoorExit ends as DoorExit "N" would end
/// it: the drop file is written back all the same.
int RunDoor(int argc, char** argv, void (*entry)());

}  // namespace gatepost
