#pragma once

namespace gatepost {

// Applies the sysop's hot-key table to KeyCode (a local key). Returns true when the key ends
// the input (arrow words, Esc in chat); InputText then holds the result.
bool ApplySysopKey();

// F10: chat between the sysop and the caller, inside the interrupted input.
void SysopChat();
// F5: the sysop's shell on the local terminal.
void SysopShell();
// F9: the local display off or on.
void LocalDisplayToggle();

}  // namespace gatepost
