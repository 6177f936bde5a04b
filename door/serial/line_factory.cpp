// PLACEHOLDER: replaced by the real routine.
#include "door/serial/caller_line.h"
namespace gatepost {
std::unique_ptr<CallerLine> OpenCallerLine(const LineChoice&, int, long, int, std::string& error) {
  error = "no line";
  return nullptr;
}
}  // namespace gatepost
