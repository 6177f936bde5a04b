#include "door/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "door/runtime_error.h"
#include "door/text.h"

namespace gatepost {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void RaiseOpenError(const std::string& path) {
  int error = errno;
  struct stat folder {};
  if (error == ENOENT &&
      (::stat(FolderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))) {
    RaiseError(kPathNotFound);
  }
  RaiseError(ErrorNumberFromErrno(error));
}

std::string ResolvePath(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) == 0) return path;
  std::string folder = FolderOf(path);
  std::string wanted = UpperCase(NameOf(path));
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return path;
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (UpperCase(entry->d_name) == wanted) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  if (found.empty()) return path;
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

std::string ReadWholeFile(const std::string& path) {
  if (path.empty()) RaiseError(kBadFileName);
  const std::string resolved = ResolvePath(path);
  int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseOpenError(resolved);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      RaiseError(error == EISDIR ? kPathFileAccessError : ErrorNumberFromErrno(error));
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return bytes;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    std::size_t stop = end == std::string::npos ? bytes.size() : end;
    std::size_t length = stop - start;
    if (end != std::string::npos && length > 0 && bytes[stop - 1] == '\r') --length;
    lines.push_back(bytes.substr(start, length));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TextFileReader::TextFileReader(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  size_ = bytes.size();
  // A DOS end-of-file mark ends the text; what follows it (an art file's SAUCE record, say)
  // is not part of it.
  lines_ = SplitLines(bytes.substr(0, bytes.find('\x1a')));
}

std::string TextFileReader::ReadLine() {
  if (AtEnd()) RaiseError(kInputPastEnd);
  return lines_[next_++];
}

void AppendToFile(const std::string& given, const std::string& bytes) {
  if (given.empty()) RaiseError(kBadFileName);
  std::string path = ResolvePath(given);
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) RaiseOpenError(path);
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat before {};
  ::fstat(fd, &before);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      // Nothing half-written stays behind: the file goes back to its old length.
      int error = errno;
      if (::ftruncate(fd, before.st_size) != 0) error = errno;
      ::close(fd);
      RaiseError(ErrorNumberFromErrno(error));
    }
    done += static_cast<std::size_t>(written);
  }
  ::fsync(fd);
  ::close(fd);
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\r\n";
  return bytes;
}

}  // namespace gatepost
