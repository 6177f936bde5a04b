/*
 * Answers -1 when a name resolves to a regular file that opens for reading, else 0.
 */
#include <gatepost/file_exists.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "door/files.h"

namespace gatepost {

int FileExists(const std::string& name) {
  if (name.empty()) return 0;
  // Anything from the first NUL byte on is ignored.
  std::string path = ResolvePath(name.substr(0, name.find('\0')));
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info {};
  bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular ? -1 : 0;
}

}  // namespace gatepost
