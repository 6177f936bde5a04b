// PLACEHOLDER: replaced by the real routine.
#include "door/lowlevel/big_text.h"
namespace gatepost {
void BigText(const std::string&, const std::string&, int, int, int) {}
}  // namespace gatepost
