/*
 * Picks a sysop remedy for a caught run-time error by checking which of the door's own files its
 * cause begins with. The configuration file named by the first argument is checked first, then the
 * drop file. Each remedy names the absolute path and, where permissions matter, the user the door
 * runs as. An empty string means no remedy is known.
 */
#include "door/error_fixes.h"

#include <gatepost/door_record.h>
#include <gatepost/text.h>

#include "door/command_line.h"
#include "door/error_log.h"
#include "door/files.h"

namespace gatepost {

namespace {

bool NamesFile(const std::string& cause, const std::string& path) {
  // This is a starts-with test for "path:", so "/bbs/gp.cfg: No such file" matches "/bbs/gp.cfg".
  // An empty path never matches.
  return !path.empty() && cause.rfind(path + ":", 0) == 0;
}

std::string ConfigurationFix(int number, const std::string& path) {
  switch (number) {
    case kFileNotFound:
    case kPathNotFound:
      return "the first word of the command line names the door's configuration file, and the "
             "door looked for it at " +
             path + ": put the configuration there, or give its path as the first word.";
    // Input Past End here means the configuration has fewer lines than start-up reads.
    case kInputPastEnd:
      return "give " + path +
             " its four lines: the drop file's path, the board's name, the sysop's first "
             "name and last name.";
    case kPermissionDenied:
      return "let " + DoorUserWords() + " read " + path + ".";
    default:
      return std::string();
  }
}

std::string DropFileFix(TrapGroup group, int number, const std::string& path) {
  const bool missing = number == kFileNotFound || number == kPathNotFound;
  const std::string folder = FolderOf(path);
  if (group == TrapGroup::Readers && missing) {
    const std::string namedBy =
        CommandWordValue("DROPFILE:").has_value()
            ? std::string("the command line's DROPFILE: word")
            : "line 1 of the configuration file " + AbsolutePath(Trim(CommandArgs().front()));
    return "the door looked for the drop file at " + path + " (named by " + namedBy +
           "): have the board write the node's drop file there, or name the path it writes.";
  }
  if (number == kDiskFull) {
    return "free some space on the disk of " + folder +
           ": the door writes the drop file back there at the end of the call.";
  }
  // Any Permission denied gets read-and-write advice, and so does a writer's missing file or
  // folder, since the door must write the file back.
  if (number == kPermissionDenied || (group == TrapGroup::Writers && missing)) {
    return "let " + DoorUserWords() + " read and write " + path + " and write to its folder " +
           folder + ": the door reads the drop file at the start and writes it back at the end " +
           "of the call.";
  }
  return std::string();
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  // A relative path is joined to the current folder, so "door.sys" in "/bbs" gives
  // "/bbs/door.sys", or "./door.sys" when the folder cannot be told.
  return CurrentFolder() + "/" + path;
}

std::string KnownFix(TrapGroup group, const RuntimeError& error) {
  const std::vector<std::string>& args = CommandArgs();
  if (!args.empty() && NamesFile(error.Cause, Trim(args.front()))) {
    return ConfigurationFix(error.Number, AbsolutePath(Trim(args.front())));
  }
  // A writer's failure counts as a drop-file error whenever a drop-file path is known, even if the
  // cause names some other text.
  const bool dropFile = NamesFile(error.Cause, Door.DropFilePath) ||
                        (group == TrapGroup::Writers && !Door.DropFilePath.empty());
  // The argument list must not be empty here, because DropFileFix reads its first word for the
  // Readers wording.
  if (dropFile && !args.empty()) {
    return DropFileFix(group, error.Number, AbsolutePath(Door.DropFilePath));
  }
  return std::string();
}

}  // namespace gatepost
