/// @file
/// Screen files and the press-Enter prompts.
#pragma once

#include <string>

namespace gatepost {

/// Sends a screen file to the caller and the sysop. Mode 0: from the top-left corner, mode 1:
/// after clearing the screen, mode 2: every line through Display. Pause 1: PressEnter after.
/// The name is trimmed in the caller's variable.
void ShowFile(std::string& name, int pause, int mode);
/// The same, for a value that need not be written back.
void ShowFile(const std::string& name, int pause, int mode);

/// Waits for a key on row 23; the key is left in InputText.
void PressEnter();
/// The same, offering E to stop; the caller tests InputText.
void PressEnterOrExit();

}  // namespace gatepost
