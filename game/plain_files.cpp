#include "plain_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <gatepost/runtime_error.h>

namespace lagoon {

namespace {

[[noreturn]] void Raise(int error) {
  gatepost::RaiseError(error == EISDIR ? gatepost::kPathFileAccessError
                                       : gatepost::ErrorNumberFromErrno(error));
}

// Every byte, or the errno of the failure (0 when all went).
int WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  LockedFile file(path, O_RDONLY, LOCK_SH);
  return file.ReadAll();
}

bool NothingAt(const std::string& path) {
  return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT;
}

LockedFile::LockedFile(const std::string& path, int flags, int lock) {
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd_ < 0) Raise(errno);
  while (::flock(fd_, lock) != 0) {
    if (errno != EINTR) Fail(errno);
  }
}

LockedFile::~LockedFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string LockedFile::ReadAll() {
  // Sized by the file and read through a small buffer on the stack: a large one on the heap
  // would stay resident in every door for the rest of its call.
  std::string bytes;
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::pread(fd_, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (count == 0) return bytes;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) Fail(errno);
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

void LockedFile::Append(const std::string& bytes) {
  struct stat before {};
  if (::fstat(fd_, &before) != 0) Fail(errno);
  const int error = WriteAll(fd_, bytes);
  if (error != 0) {
    if (::ftruncate(fd_, before.st_size) != 0) Fail(errno);
    Fail(error);
  }
  ::fsync(fd_);
}

void LockedFile::Fail(int error) {
  ::close(fd_);
  fd_ = -1;
  Raise(error);
}

void AppendLocked(const std::string& path, const std::string& bytes) {
  LockedFile file(path, O_WRONLY | O_APPEND | O_CREAT, LOCK_EX);
  file.Append(bytes);
}

void ReplaceFile(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) Raise(errno);
  // Readable by the board, as any file the door writes.
  int error = ::fchmod(fd, 0644) != 0 ? errno : WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    Raise(error);
  }
}

}  // namespace lagoon
