// PLACEHOLDER: replaced by the real routine.
#include "io/sysop_keys.h"
namespace gatepost {
SysopKeyOutcome ApplySysopKey() { return SysopKeyOutcome::kGoOn; }
void SysopChat() {}
void SysopShell() {}
void LocalDisplayToggle() {}
}  // namespace gatepost
