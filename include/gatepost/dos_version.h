/// @file
/// The operating system's version, as the start-up check reads it.
#pragma once

namespace gatepost {

/// A major version of 3 or more passes the check; on Linux it always passes.
void DosVersion(int& major, int& minor);

}  // namespace gatepost
