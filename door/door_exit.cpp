// PLACEHOLDER: replaced by the real routine.
#include "door/door_exit.h"
#include "door/lowlevel/exit_code.h"
namespace gatepost {
void DoorExit(const std::string&) { EndProgram(); }
}  // namespace gatepost
