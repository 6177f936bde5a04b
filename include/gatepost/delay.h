/// @file
/// Waits. Neither spins: each sleeps until its time is up, and only a hang-up of the caller's
/// line (which ends the call from inside them: the exit runs and they do not return) or an
/// attached source needs the door meanwhile.
#pragma once

namespace gatepost {

/// Waits whole seconds.
void Delay(int seconds);

/// A pause that a key on the local keyboard ends early; the key is taken.
void PauseForLocalKey(int seconds);

}  // namespace gatepost
