// The sysop's terminal: raw keys while the door runs, and put back as it was on every way
// out. The shell borrows it in its normal mode and gives it back.
#pragma once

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

}  // namespace gatepost
