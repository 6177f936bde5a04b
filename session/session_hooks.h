// The session's routines put where the lower layers call them (see door/session_hooks.h).
#pragma once

namespace gatepost {

// Start-up does this first; tests that run a lower layer alone do it themselves.
void InstallSessionHooks();

}  // namespace gatepost
