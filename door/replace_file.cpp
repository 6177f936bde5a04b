#include "door/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <map>
#include <string_view>

#include <gatepost/runtime_error.h>

#include "door/files.h"

namespace gatepost {

namespace {

constexpr std::string_view kTemporaryMark = ".gatepost-";
constexpr mode_t kNewFileMode = 0644;

std::string TemporaryName(const std::string& name, long pid) {
  return "." + name + std::string(kTemporaryMark) + std::to_string(pid);
}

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

mode_t ModeFor(const struct stat* old) {
  return old == nullptr ? kNewFileMode : old->st_mode & 07777;
}

// The board may run as another user than the door: its file stays its own where the door may
// give it away (as root, or to a group the door's user is in), and keeps its permissions. What
// the new file has already is not set again: each change is one more entry in the file
// system's journal, which the door's exit waits for.
void TakeOverOwnerAndMode(int fd, const struct stat* old) {
  struct stat made {};
  const bool known = ::fstat(fd, &made) == 0;
  bool setMode = !known || (made.st_mode & 07777) != ModeFor(old);
  if (old != nullptr && (!known || made.st_uid != old->st_uid || made.st_gid != old->st_gid)) {
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      int ignored = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
      (void)ignored;
    }
    // A change of owner clears the set-id bits.
    setMode = true;
  }
  if (setMode) ::fchmod(fd, ModeFor(old));
}

// `path`: the file the bytes are for, as a failure names it.
void WriteFlushed(int fd, const std::string& bytes, const struct stat* old,
                  const std::string& path) {
  WriteAll(fd, bytes, path);
  TakeOverOwnerAndMode(fd, old);
  if (::fsync(fd) != 0) RaiseFileError(path, errno);
}

// The file's folder, opened when it was anchored, and its name there.
struct Anchor {
  int folder = -1;
  std::string name;
  std::string shown;  // the folder's path and the name, as failures name the file
};

std::map<std::string, Anchor>& Anchors() {
  static std::map<std::string, Anchor> anchors;
  return anchors;
}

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

Anchor& AnchorOf(const std::string& path) {
  auto found = Anchors().find(path);
  if (found != Anchors().end() && found->second.folder >= 0) return found->second;
  const std::string target = LinkTarget(ResolvePath(path));
  const std::string folder = FolderOf(target);
  Anchor& anchor = Anchors()[path];
  anchor.folder = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  anchor.name = NameOf(target);
  anchor.shown = target;
  return anchor;
}

// Gives the unnamed file the temporary name. A file of that name can only be left by an ended
// process that had this one's number: it goes.
bool LinkUnnamed(int fd, const Anchor& at, const std::string& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  auto link = [&] {
    return ::linkat(AT_FDCWD, self.c_str(), at.folder, temp.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
           (errno != EEXIST && ::linkat(fd, "", at.folder, temp.c_str(), AT_EMPTY_PATH) == 0);
  };
  if (link()) return true;
  if (errno != EEXIST) return false;
  ::unlinkat(at.folder, temp.c_str(), 0);
  return link();
}

// The new file as an unnamed file that gets its name only when it is whole and on disk, so a
// kill before that leaves nothing behind. False when the file system cannot do it (nothing
// was made then); a failure while writing raises the error.
bool WriteUnnamed(const Anchor& at, const std::string& temp, const std::string& bytes,
                  const struct stat* old) {
  // Nameless, it can have its final permissions from the start (as far as the umask lets it).
  Descriptor file(::openat(at.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, ModeFor(old) & 0777));
  if (file.Get() < 0) return false;
  WriteFlushed(file.Get(), bytes, old, at.shown);
  if (!LinkUnnamed(file.Get(), at, temp)) return false;
  if (file.Close() != 0) {
    int error = errno;
    ::unlinkat(at.folder, temp.c_str(), 0);
    RaiseFileError(at.shown, error);
  }
  return true;
}

void WriteNamed(const Anchor& at, const std::string& temp, const std::string& bytes,
                const struct stat* old) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(at.folder, temp.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST) {
    ::unlinkat(at.folder, temp.c_str(), 0);
    fd = ::openat(at.folder, temp.c_str(), kFlags, 0600);
  }
  if (fd < 0) RaiseFileError(at.shown, errno);
  Descriptor file(fd);
  try {
    WriteFlushed(file.Get(), bytes, old, at.shown);
  } catch (const RuntimeError&) {
    ::unlinkat(at.folder, temp.c_str(), 0);
    throw;
  }
  if (file.Close() != 0) {
    int error = errno;
    ::unlinkat(at.folder, temp.c_str(), 0);
    RaiseFileError(at.shown, error);
  }
}

void RenameInto(const Anchor& at, const std::string& temp) {
  if (::renameat(at.folder, temp.c_str(), at.folder, at.name.c_str()) != 0) {
    int error = errno;
    ::unlinkat(at.folder, temp.c_str(), 0);
    RaiseFileError(at.shown, error);
  }
  ::fsync(at.folder);
}

// The old file, never through a link. Whatever else holds the name now (a link planted during
// the call, a FIFO, a folder) is refused and left as it is.
const struct stat* OldFile(const Anchor& at, struct stat& old) {
  if (::fstatat(at.folder, at.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return nullptr;
    RaiseFileError(at.shown, errno);
  }
  if (S_ISLNK(old.st_mode)) {
    RaiseError(kPathFileAccessError,
               at.shown + ": has become a symbolic link; it is left as it is, unwritten");
  }
  if (!S_ISREG(old.st_mode)) {
    RaiseError(kPathFileAccessError,
               at.shown + ": is no longer a regular file; it is left as it is, unwritten");
  }
  return &old;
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

void RemoveLeftoversIn(int folder) {
  DIR* dir = ::fdopendir(::dup(folder));
  if (dir == nullptr) return;
  while (dirent* entry = ::readdir(dir)) {
    long maker = MakerOf(entry->d_name);
    if (maker > 0 && !ProcessRuns(maker)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace

void AnchorReplacedFile(const std::string& path) {
  if (!path.empty()) AnchorOf(path);
}

void ForgetReplacedFiles() {
  for (auto& [path, anchor] : Anchors()) {
    if (anchor.folder >= 0) ::close(anchor.folder);
  }
  Anchors().clear();
}

std::string TemporaryNameFor(const std::string& path, long pid) {
  return FolderOf(path) + "/" + TemporaryName(NameOf(path), pid);
}

void WriteFileSafely(const std::string& path, const std::string& bytes) {
  if (path.empty()) RaiseError(kBadFileName);
  const Anchor& at = AnchorOf(path);
  if (at.folder < 0) RaiseOpenError(at.shown);
  const std::string temp = TemporaryName(at.name, ::getpid());
  struct stat old {};
  const struct stat* oldFile = OldFile(at, old);
  if (!WriteUnnamed(at, temp, bytes, oldFile)) WriteNamed(at, temp, bytes, oldFile);
  RenameInto(at, temp);
}

void RemoveLeftoverTemporaryFiles(const std::string& folder) {
  Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.Get() >= 0) RemoveLeftoversIn(opened.Get());
}

void RemoveLeftoversBeside(const std::string& path) {
  const Anchor& at = AnchorOf(path);
  if (at.folder >= 0) RemoveLeftoversIn(at.folder);
}

}  // namespace gatepost
