// What a sysop can do about a failure with the toolkit's own files: the configuration file
// the command line names, and the drop file the board writes and the door writes back.
#pragma once

#include <string>

#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

namespace gatepost {

// The remedy for the error caught by the group's trap; empty when none is known.
std::string KnownFix(TrapGroup group, const RuntimeError& error);

// The path as seen from the root: relative ones lie in the current folder.
std::string AbsolutePath(const std::string& path);

}  // namespace gatepost
