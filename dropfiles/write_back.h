// Putting a drop file back at exit.
#pragma once

#include <string>

namespace gatepost {

// Replaces the file whole and safely (WriteFileSafely). A name that is a symbolic link is
// followed first: sysops link a door's folder to the board's node folder, and the board reads
// its own file, so that is the one to replace, with the link left as it is.
void ReplaceDropFile(const std::string& path, const std::string& bytes);

// Clears the folder the drop file is written back into (and the one naming it) of temporary
// files that killed doors left there.
void RemoveWriteBackLeftovers(const std::string& path);

}  // namespace gatepost
