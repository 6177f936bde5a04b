#pragma once

namespace gatepost {

// The operating system's version in the form the start-up check reads: a major version of 3
// or more passes. On Linux the check always passes; tests may pretend otherwise.
void DosVersion(int& major, int& minor);
void SetReportedDosVersion(int major, int minor);

}  // namespace gatepost
