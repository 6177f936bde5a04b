// Output gathered per screen: while the door runs, what it sends to the caller and to the
// sysop's terminal is held and leaves in one write per descriptor when the door next waits
// (or ends, or lends the terminal out), in the same order. Routines called without it (tests)
// send at once.
#pragma once

namespace gatepost {

void GatherOutput(bool on);
bool GatheringOutput();
// Sends what is held, the caller's bytes first.
void FlushGatheredOutput();

// Held output past this many bytes leaves at once.
inline constexpr unsigned long kGatheredOutputLimit = 64 * 1024;

}  // namespace gatepost
