// Whether DoorInit has started the door in this run. A door whose entry returns without
// calling DoorExit is then ended as DoorExit "N" would end it, its drop file written back.
#pragma once

namespace gatepost {

bool DoorStarted();
void SetDoorStarted(bool started);

}  // namespace gatepost
