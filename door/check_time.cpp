// PLACEHOLDER: replaced by the real routine.
#include "door/check_time.h"
#include "door/lowlevel/exit_code.h"
namespace gatepost {
std::int32_t SecondsNow() { return 0; }
void CheckTime(std::int32_t&) {}
void CarrierLost() { EndProgram(); }
}  // namespace gatepost
