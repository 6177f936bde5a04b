/*
 * Turns failures into thrown RuntimeError values. RaiseFileError maps a system errno to one of the
 * door's error numbers through ErrorNumberFromErrno, and its cause names the path and gives the
 * system's text for the error, as in "a.dat: No such file or directory".
 */
#include <gatepost/runtime_error.h>

#include <cerrno>
#include <cstring>

namespace gatepost {

void RaiseError(int number) {
  throw RuntimeError(number);
}

void RaiseError(int number, std::string cause) {
  throw RuntimeError(number, 0, std::move(cause));
}

void RaiseFileError(const std::string& path, int error) {
  RaiseError(ErrorNumberFromErrno(error), FileCause(path, error));
}

std::string FileCause(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

// Any errno not listed here, EIO among them, becomes a device I/O error; EDQUOT counts as a full
// disk, and EROFS as a denied permission.
int ErrorNumberFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOTDIR:
      return kPathNotFound;
    case EISDIR:
      return kPathFileAccessError;
    case ENAMETOOLONG:
      return kBadFileName;
    case ENOMEM:
      return kOutOfMemory;
    case EBADF:
      return kBadFileNumber;
    default:
      return kDeviceIoError;
  }
}

}  // namespace gatepost
