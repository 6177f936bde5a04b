/*
 * Locates the door's data files and folders. A name is tried as given first, then in the
 * configuration folder, the GATEPOST_DATA folder and the installed folder, in that order. The
 * installed folder is resolved against the running program's own folder through /proc/self/exe.
 * The configuration path comes from the first argument, and the shared data folder comes from the
 * environment or from that path.
 */
#include <gatepost/data_files.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <gatepost/file_exists.h>
#include <gatepost/text.h>

#include "door/command_line.h"

namespace gatepost {

namespace {

std::string installedFolder;
std::string configurationFolder;

std::string InFolder(const std::string& folder, const std::string& name) {
  // The folder must not be empty, because back() is undefined on an empty string; FindDataFile
  // skips empty folders before calling this.
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder of the running program, empty when the system does not say.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  // A length equal to the buffer size may be a cut-off path, so it is treated like a failure and
  // the result is empty.
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return std::string();
  path.resize(static_cast<std::size_t>(length));
  // The trailing slash is kept, so "/opt/gp/bin/lagoon" gives "/opt/gp/bin/" and a relative data
  // folder can be appended to it directly.
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace

void SetInstalledDataFolder(const std::string& folder) {
  // Empty and absolute folders are stored as given. A relative one such as "data" becomes
  // "/opt/gp/bin/data"; it becomes empty when the program folder is unknown, and FindDataFile then
  // skips it.
  if (folder.empty() || folder.front() == '/') {
    installedFolder = folder;
    return;
  }
  const std::string program = ProgramFolder();
  installedFolder = program.empty() ? std::string() : program + folder;
}

void SetConfigurationFolder(const std::string& folder) {
  configurationFolder = folder;
}

std::string FindDataFile(const std::string& name) {
  // Empty, absolute and already-existing names come back unchanged. A name no folder holds also
  // comes back as given, so whatever opens it reports the error under that name.
  if (name.empty() || name.front() == '/' || FileExists(name) != 0) return name;
  const char* fromEnvironment = std::getenv("GATEPOST_DATA");
  const std::vector<std::string> folders = {
      configurationFolder, fromEnvironment != nullptr ? fromEnvironment : "", installedFolder};
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string path = InFolder(folder, name);
    if (FileExists(path) != 0) return path;
  }
  return name;
}

std::string ConfigurationPath() {
  const std::vector<std::string>& args = CommandArgs();
  // A LOCAL word anywhere in the tail means there is no configuration path, even when arguments
  // exist.
  if (args.empty() || CommandTailHasLocal()) return std::string();
  return Trim(args[0]);
}

std::string SharedDataFolder() {
  const char* named = std::getenv("GATEPOST_DATA");
  if (named != nullptr && *named != '\0') return named;
  const std::string configuration = ConfigurationPath();
  const std::size_t slash = configuration.rfind('/');
  // "/bbs/gp.cfg" gives "/bbs", "/gp.cfg" gives "/", and a bare name or an empty path gives ".".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : configuration.substr(0, slash);
}

}  // namespace gatepost
