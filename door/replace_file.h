// Replacing a file whole: a reader, or a kill at any moment, finds the old file or the new one,
// never a part of one, and no temporary file outlives the door that made it.
#pragma once

#include <string>

namespace gatepost {

// Finds the file the door will replace at `path` now, once: a name that is a symbolic link is
// followed now (sysops link a door's folder to the board's node folder), and the folder of the
// file it leads to is opened and kept. Later replacements of `path` happen in that folder,
// whatever is renamed or linked in the meantime. Never fails: a folder that cannot be opened
// is tried again, and its failure raised, when the file is replaced.
void AnchorReplacedFile(const std::string& path);

// Forgets every anchored file and closes its folder (a new run, in tests).
void ForgetReplacedFiles();

// Replaces the file whole and safely, in the folder its anchor opened (anchored now when it
// was not): the bytes go to an unnamed file in that folder, are flushed to disk, get a name
// and are renamed over the old name. Where the file system has no unnamed files, the new file
// has a temporary name of a fixed form from the start. The new file keeps the old one's owner
// and group (where permitted) and its permissions. A name that has become a symbolic link or
// anything but a regular file since it was anchored is left alone: Path/File access error. On
// failure the old file is left as it was and a run-time error is raised.
void WriteFileSafely(const std::string& path, const std::string& bytes);

// The temporary name WriteFileSafely gives the new file for `path` in process `pid`: a hidden
// name beside it that says whose it is.
std::string TemporaryNameFor(const std::string& path, long pid);

// Removes from the folder the temporary files of WriteFileSafely whose maker has ended (a door
// killed while writing back); those of running processes stay.
void RemoveLeftoverTemporaryFiles(const std::string& folder);
// The same in the folder `path` is anchored in (anchored now when it was not).
void RemoveLeftoversBeside(const std::string& path);

}  // namespace gatepost
