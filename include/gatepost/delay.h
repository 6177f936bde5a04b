// Waits. Neither spins: they block in slices of at most a second. During a remote call a lost
// carrier ends the call from inside them (the exit runs and they do not return).
#pragma once

namespace gatepost {

// Waits whole seconds.
void Delay(int seconds);

// A pause that a key on the local keyboard ends early; the key is taken.
void PauseForLocalKey(int seconds);

}  // namespace gatepost
