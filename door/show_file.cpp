// PLACEHOLDER: replaced by the real routine.
#include "door/show_file.h"
namespace gatepost {
void ShowFile(std::string&, int, int) {}
void ShowFile(const std::string&, int, int) {}
void PressEnter() {}
void PressEnterOrExit() {}
}  // namespace gatepost
