// Run: the classic start-up, then the door's function over a Call.
#include <gatepost/door.h>

#include <utility>

#include <gatepost/door_exit.h>
#include <gatepost/door_init.h>
#include <gatepost/door_record.h>
#include <gatepost/program.h>

#include "face/door_text.h"
#include "face/face_input.h"

namespace gatepost {

namespace {

// RunDoor takes a plain function: the door and its names wait here for it.
std::function<void(Call&)> runningDoor;
DoorNames runningNames;

void Entry() {
  Door.DoorTitle = Cp437FromUtf8(runningNames.title);
  Door.DoorShortName = Cp437FromUtf8(runningNames.shortName);
  // The status bar puts the version right after the short name.
  Door.DoorVersion = " " + Cp437FromUtf8(runningNames.version);
  DoorInit();
  CloseConfigurationFile();
  DetectAnsi();
  Call call;
  runningDoor(call);
  DoorExit("Y");
}

}  // namespace

Call::Call() {
  ResetFaceInput();
}

int Run(int argc, char** argv, std::function<void(Call&)> door) {
  return Run(argc, argv, DoorNames{}, std::move(door));
}

int Run(int argc, char** argv, const DoorNames& names, std::function<void(Call&)> door) {
  runningDoor = std::move(door);
  runningNames = names;
  return RunDoor(argc, argv, Entry);
}

}  // namespace gatepost
