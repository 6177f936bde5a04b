/// @file
/// Whether a file can be read, asked the way doors ask before showing one.
#pragma once

#include <string>

namespace gatepost {

/// -1 when the file (a regular file, looked up case-blind in its folder) can be opened for
/// reading, 0 otherwise. Never asks anything and never fails.
int FileExists(const std::string& name);

}  // namespace gatepost
