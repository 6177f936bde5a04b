#include "door/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

#include <gatepost/runtime_error.h>

#include "door/files.h"

namespace gatepost {

namespace {

constexpr std::string_view kTemporaryMark = ".gatepost-";
constexpr mode_t kNewFileMode = 0644;

// Closes the descriptor on every way out of a scope that still holds it.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  // Closes it now; a late write error (a full disk on a network file system) shows here.
  int Close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(path, errno);
    }
    done += static_cast<std::size_t>(written);
  }
}

// The board may run as another user than the door: its file stays its own where the door may
// give it away (as root, or to a group the door's user is in), and keeps its permissions.
void TakeOverOwnerAndMode(int fd, const struct stat* old) {
  if (old == nullptr) {
    ::fchmod(fd, kNewFileMode);
    return;
  }
  if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
    int ignored = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    (void)ignored;
  }
  ::fchmod(fd, old->st_mode & 07777);
}

// `path`: the file the bytes are for, as a failure names it.
void WriteFlushed(int fd, const std::string& bytes, const struct stat* old,
                  const std::string& path) {
  WriteAll(fd, bytes, path);
  TakeOverOwnerAndMode(fd, old);
  if (::fsync(fd) != 0) RaiseFileError(path, errno);
}

// Gives the unnamed file the temporary name. A file of that name can only be left by an ended
// process that had this one's number: it goes.
bool LinkUnnamed(int fd, const std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  auto link = [&] {
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
           (errno != EEXIST && ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0);
  };
  if (link()) return true;
  if (errno != EEXIST) return false;
  ::unlink(temp.c_str());
  return link();
}

// The new file as an unnamed file that gets its name only when it is whole and on disk, so a
// kill before that leaves nothing behind. False when the file system cannot do it (nothing
// was made then); a failure while writing raises the error.
bool WriteUnnamed(const std::string& path, const std::string& temp, const std::string& bytes,
                  const struct stat* old) {
  Descriptor file(::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (file.Get() < 0) return false;
  WriteFlushed(file.Get(), bytes, old, path);
  if (!LinkUnnamed(file.Get(), temp)) return false;
  if (file.Close() != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    RaiseFileError(temp, error);
  }
  return true;
}

void WriteNamed(const std::string& path, const std::string& temp, const std::string& bytes,
                const struct stat* old) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    ::unlink(temp.c_str());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) RaiseOpenError(path);
  Descriptor file(fd);
  try {
    WriteFlushed(file.Get(), bytes, old, temp);
  } catch (const RuntimeError&) {
    ::unlink(temp.c_str());
    throw;
  }
  if (file.Close() != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    RaiseFileError(temp, error);
  }
}

void RenameInto(const std::string& temp, const std::string& path) {
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    RaiseFileError(path, error);
  }
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
}

// The number of the process that made a temporary file of this name; 0 when the name is not
// one of ours.
long MakerOf(std::string_view name) {
  std::size_t mark = name.rfind(kTemporaryMark);
  if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark < 2) return 0;
  std::string_view digits = name.substr(mark + kTemporaryMark.size());
  if (digits.empty() || digits.size() > 9) return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool ProcessRuns(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string TemporaryNameFor(const std::string& path, long pid) {
  return FolderOf(path) + "/." + NameOf(path) + std::string(kTemporaryMark) + std::to_string(pid);
}

void WriteFileSafely(const std::string& given, const std::string& bytes) {
  if (given.empty()) RaiseError(kBadFileName);
  const std::string path = ResolvePath(given);
  const std::string temp = TemporaryNameFor(path, ::getpid());
  struct stat old {};
  const struct stat* oldFile = ::stat(path.c_str(), &old) == 0 ? &old : nullptr;
  if (!WriteUnnamed(path, temp, bytes, oldFile)) WriteNamed(path, temp, bytes, oldFile);
  RenameInto(temp, path);
}

void RemoveLeftoverTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = ::readdir(dir)) {
    long maker = MakerOf(entry->d_name);
    if (maker > 0 && !ProcessRuns(maker)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace gatepost
