#include <gatepost/data_files.h>

#include <cstdlib>
#include <vector>

#include <gatepost/file_exists.h>

namespace gatepost {

namespace {

std::string installedFolder;
std::string configurationFolder;

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

void SetInstalledDataFolder(const std::string& folder) {
  installedFolder = folder;
}

void SetConfigurationFolder(const std::string& folder) {
  configurationFolder = folder;
}

std::string FindDataFile(const std::string& name) {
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

}  // namespace gatepost
