// PLACEHOLDER: replaced by the real routine.
#include "door/door_init.h"
namespace gatepost {
void DoorInit() {}
void CloseConfigurationFile() {}
void DetectAnsi() {}
int RecogniseDropFile(const std::string&) { return 0; }
}  // namespace gatepost
