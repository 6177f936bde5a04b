// PLACEHOLDER: replaced by the real routine.
#include "door/toolkit_extras.h"
namespace gatepost {
void ClearField(int, int, int&) {}
void ClearField(int, int, const int&) {}
void SendMusic(const std::string&) {}
void OfferTopTen(const std::string&) {}
}  // namespace gatepost
