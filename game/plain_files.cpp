/*
 * Reads a file the sysop writes, whole, within a bound on bytes and on lines, and tells whether
 * anything is at a path. ReadBoundedFile opens the file through OpenFile and uses fstat to refuse
 * anything but a regular file, or one already over the byte bound. It then reads in 4096-byte
 * chunks, counting newlines, and raises as soon as either bound is passed. OpenFile's destructor
 * closes the descriptor on every way out, a raise included.
 */
#include "plain_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <gatepost/runtime_error.h>

namespace lagoon {

namespace {

using gatepost::kPathFileAccessError;
using gatepost::RaiseError;

// Closes the file on every way out.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
    // A failed open raises from the constructor, so the destructor never closes a negative
    // descriptor.
    if (fd_ < 0) gatepost::RaiseFileError(path, errno);
  }
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Fd() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void RaiseTooLarge(const std::string& path, std::size_t mostBytes,
                                std::size_t mostLines) {
  // The shift gives whole megabytes: 4 * 1024 * 1024 prints as "4 MB".
  RaiseError(kPathFileAccessError, path + ": over " + std::to_string(mostBytes >> 20) + " MB or " +
                                       std::to_string(mostLines) + " lines");
}

}  // namespace

std::string ReadBoundedFile(const std::string& path, std::size_t mostBytes, std::size_t mostLines) {
  OpenFile file(path);
  struct stat info {};
  if (::fstat(file.Fd(), &info) != 0) gatepost::RaiseFileError(path, errno);
  if (!S_ISREG(info.st_mode)) {
    RaiseError(kPathFileAccessError, S_ISDIR(info.st_mode) ? gatepost::FileCause(path, EISDIR)
                                                           : path + ": not a regular file");
  }
  if (static_cast<std::size_t>(info.st_size) > mostBytes) RaiseTooLarge(path, mostBytes, mostLines);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::size_t lines = 0;
  // Through a small buffer on the stack: a large one would stay resident for the call.
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(file.Fd(), buffer, sizeof buffer);
    if (count == 0) return bytes;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) gatepost::RaiseFileError(path, errno);
    const auto got = static_cast<std::size_t>(count);
    lines += static_cast<std::size_t>(std::count(buffer, buffer + got, '\n'));
    // The file may have grown since it was measured.
    if (bytes.size() + got > mostBytes || lines > mostLines)
      RaiseTooLarge(path, mostBytes, mostLines);
    bytes.append(buffer, got);
  }
}

bool NothingAt(const std::string& path) {
  // Only ENOENT counts as nothing; a permission error gives false, and the read that follows
  // raises its own error.
  return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT;
}

}  // namespace lagoon
