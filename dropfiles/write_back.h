// Putting a drop file back at exit.
#pragma once

#include <string>

namespace gatepost {

// Run when the drop file (or a file read and written back beside it) is read at start-up: finds
// the file the write-back will replace, once (AnchorReplacedFile: a name that is a symbolic
// link now is followed now, as sysops link a door's folder to the board's node folder), and
// clears that folder (and the one naming it) of temporary files that killed doors left there.
void PrepareWriteBack(const std::string& path);

// Replaces the file whole and safely (WriteFileSafely) in the folder found at start-up. A name
// that has become a link or anything but a regular file during the call is left alone, with
// the error raised.
void ReplaceDropFile(const std::string& path, const std::string& bytes);

}  // namespace gatepost
