#include "dropfiles/write_back.h"

#include <sys/stat.h>

#include <cstdlib>

#include "door/files.h"
#include "door/replace_file.h"

namespace gatepost {

namespace {

// The file a link leads to; the name itself when it is no link or leads nowhere.
std::string LinkTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* target = ::realpath(path.c_str(), nullptr);
  if (target == nullptr) return path;
  std::string resolved = target;
  std::free(target);
  return resolved;
}

}  // namespace

void ReplaceDropFile(const std::string& path, const std::string& bytes) {
  WriteFileSafely(LinkTarget(ResolvePath(path)), bytes);
}

void RemoveWriteBackLeftovers(const std::string& path) {
  const std::string named = FolderOf(path);
  const std::string written = FolderOf(LinkTarget(ResolvePath(path)));
  RemoveLeftoverTemporaryFiles(named);
  if (written != named) RemoveLeftoverTemporaryFiles(written);
}

}  // namespace gatepost
