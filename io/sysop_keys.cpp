// PLACEHOLDER: replaced by the real routine.
#include "io/sysop_keys.h"
namespace gatepost {
bool ApplySysopKey() { return false; }
void SysopChat() {}
void SysopShell() {}
void LocalDisplayToggle() {}
}  // namespace gatepost
