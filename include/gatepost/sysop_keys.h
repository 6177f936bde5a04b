/// @file
/// The sysop's hot keys, and the chat, shell and display switch they start.
#pragma once

namespace gatepost {

/// What a sysop key does to the input it arrived in.
enum class SysopKeyOutcome {
  kGoOn,       ///< the input goes on
  kInputEnds,  ///< the input ends as on Enter (arrow words): new line unless SkipNewLine
  kReturnNow,  ///< the input returns at once, no new line (Esc in chat)
};

/// Applies the sysop's hot-key table to KeyCode (a local key); InputText holds any result.
SysopKeyOutcome ApplySysopKey();

/// F10: chat between the sysop and the caller, inside the interrupted input.
void SysopChat();
/// F5: the sysop's shell on the local terminal.
void SysopShell();
/// F9: the local display off or on.
void LocalDisplayToggle();

}  // namespace gatepost
