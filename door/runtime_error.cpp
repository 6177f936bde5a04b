#include <gatepost/runtime_error.h>

#include <cerrno>

namespace gatepost {

void RaiseError(int number) {
  throw RuntimeError(number);
}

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
