// The sysop's terminal: raw keys while the door runs, and put back as it was on every way
// out. The shell borrows it in its normal mode and gives it back.
#pragma once

#include <string_view>

namespace gatepost {

class LocalConsole;
class LocalKeyboard;

// When standard output is a terminal: the console draws on it and, when standard input is a
// terminal too, the keyboard reads it in raw mode.
void OpenLocalTerminal(LocalConsole& console, LocalKeyboard& keyboard);
// Everything back as it was found: modes, scroll region, colours, cursor.
void CloseLocalTerminal();
// For the sysop's shell: the terminal in its normal mode (scroll region reset, cursor shown,
// keys cooked and echoed) and back to the door's modes afterwards.
void SuspendLocalTerminal();
void ResumeLocalTerminal();
// Safe in a signal handler: modes and screen put back.
void RestoreLocalTerminalFromSignal();

// Whether a terminal of the locale's character set (nl_langinfo's CODESET) is shown the PC
// glyphs as UTF-8: for UTF-8 itself, and for plain ASCII, the set of a locale that names none
// (LANG unset), since every terminal of today speaks UTF-8 and raw PC bytes would show as
// garbage. Other sets get the bytes with stand-ins for controls.
bool CodesetShowsUtf8(const char* codeset);
// The answer for the terminal this program runs on: the codeset of the locale LC_ALL, LC_CTYPE
// or LANG names, once it is loaded; false when that locale cannot be loaded.
bool TerminalIsUtf8();

}  // namespace gatepost
