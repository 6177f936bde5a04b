// Replacing a file whole: a reader, or a kill at any moment, finds the old file or the new one,
// never a part of one, and no temporary file outlives the door that made it.
#pragma once

#include <string>

namespace gatepost {

// Replaces the file whole and safely: the bytes go to an unnamed file in the same folder, are
// flushed to disk, get a name and are renamed over the old name. Where the file system has no
// unnamed files, the new file has a temporary name of a fixed form from the start. The new
// file keeps the old one's owner and group (where permitted) and its permissions. On failure
// the old file is left as it was and a run-time error is raised.
void WriteFileSafely(const std::string& path, const std::string& bytes);

// The temporary name WriteFileSafely gives the new file for `path` in process `pid`: a hidden
// name beside it that says whose it is.
std::string TemporaryNameFor(const std::string& path, long pid);

// Removes from the folder the temporary files of WriteFileSafely whose maker has ended (a door
// killed while writing back); those of running processes stay.
void RemoveLeftoverTemporaryFiles(const std::string& folder);

}  // namespace gatepost
