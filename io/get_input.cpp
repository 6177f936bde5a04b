// PLACEHOLDER: replaced by the real routine.
#include "io/get_input.h"
namespace gatepost {
void GetInput(int, long, int, int) {}
void SetKeyCode(const std::string&) {}
void WaitForInputOrNextSecond() {}
}  // namespace gatepost
