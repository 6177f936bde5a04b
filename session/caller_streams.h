// Before anything else of the run: whether the caller is on standard input/output, so that
// the door's terminal is the caller's and no local screen. The tail's STDIO says so; without
// a word that names the line, a DOOR32.SYS may.
#pragma once

namespace gatepost {

bool CallerOnStandardStreams();

}  // namespace gatepost
