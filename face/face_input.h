// The face's input between calls: what the caller typed ahead stays for the next input.
#pragma once

namespace gatepost {

// Forgets the caller's keys not yet taken (a new call starts).
void ResetFaceInput();

}  // namespace gatepost
