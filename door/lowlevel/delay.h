#pragma once

namespace gatepost {

// Waits whole seconds. The wait blocks (it never spins) in slices of at most a second; after
// each slice the idle watch, when one is set, looks after the caller line.
void Delay(int seconds);

// A pause that a key on the local keyboard ends early; the key is taken.
void PauseForLocalKey(int seconds);

using IdleWatch = void (*)();
void SetIdleWatch(IdleWatch watch);
void RunIdleWatch();

}  // namespace gatepost
