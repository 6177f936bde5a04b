#include <gatepost/shared_file.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <string_view>

#include <gatepost/data_files.h>
#include <gatepost/delay.h>

namespace gatepost {

namespace {

// A lock held by a node that is writing is let go within milliseconds: it is tried often for a
// second, then once a second in the door's own waits (which serve a hang-up and the sysop),
// up to five seconds in all, told by the steady clock whatever the door's clock does.
constexpr std::chrono::milliseconds kOftenFor{1000};
constexpr std::chrono::milliseconds kGiveUpAfter{5000};
constexpr long kTryNanoseconds = 10'000'000;

constexpr std::string_view kTemporaryEnding = ".new";
// The older temporaries: the name, a dot and six letters or digits.
constexpr std::size_t kOldTemporaryLetters = 6;

[[noreturn]] void Raise(const std::string& path, int error) {
  if (error == ELOOP) RaiseError(kPathFileAccessError, path + ": is a symbolic link");
  RaiseFileError(path, error);
}

[[noreturn]] void RaiseNotRegular(const std::string& path, const struct stat& info) {
  RaiseError(kPathFileAccessError,
             path + (S_ISLNK(info.st_mode) ? ": is a symbolic link; it is left as it is"
                                           : ": not a regular file; it is left as it is"));
}

// Every byte, or the errno of the failure (0 when all went).
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// The bytes from `from` to `to`, or the errno of the failure.
int ReadRange(int fd, off_t from, off_t to, std::string& bytes) {
  bytes.reserve(static_cast<std::size_t>(to - from));
  // Through a small buffer on the stack: a large one would stay resident for the call.
  char buffer[4096];
  while (from < to) {
    const auto want = static_cast<std::size_t>(std::min<off_t>(to - from, sizeof buffer));
    const ssize_t count = ::pread(fd, buffer, want, from);
    if (count == 0) break;
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    bytes.append(buffer, static_cast<std::size_t>(count));
    from += count;
  }
  return 0;
}

// The last `mostLines` whole lines of the text, and what follows them.
std::string_view LastLines(std::string_view text, std::size_t mostLines) {
  std::size_t ends = 0;
  for (std::size_t at = text.size(); at > 0; --at) {
    if (text[at - 1] != '\n' || at == text.size()) continue;
    if (++ends == mostLines) return text.substr(at);
  }
  return text;
}

bool IsOldTemporary(std::string_view entry, const std::string& name) {
  if (entry.size() != name.size() + 1 + kOldTemporaryLetters || entry.rfind(name, 0) != 0 ||
      entry[name.size()] != '.') {
    return false;
  }
  for (char c : entry.substr(name.size() + 1)) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter) return false;
  }
  return true;
}

std::string TemporaryName(const std::string& name) {
  return "." + name + std::string(kTemporaryEnding);
}

}  // namespace

SharedFolder::SharedFolder(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) Raise(path, errno);
  struct stat info {};
  if (::fstat(fd_, &info) == 0) {
    groupShared_ = (info.st_mode & S_IWGRP) != 0;
    group_ = info.st_gid;
  }
}

SharedFolder::~SharedFolder() {
  ::close(fd_);
}

std::string SharedFolder::PathOf(const std::string& name) const {
  return path_.empty() || path_.back() == '/' ? path_ + name : path_ + "/" + name;
}

void SharedFolder::ShareNewFile(int fd) const {
  if (groupShared_) {
    const int ignored = ::fchown(fd, static_cast<uid_t>(-1), group_);
    (void)ignored;
  }
  // The process's umask has no say: the folder's sharing decides.
  ::fchmod(fd, NewFileMode());
}

SharedFile::SharedFile(const std::string& name, Lock lock)
    : ownFolder_(std::make_unique<SharedFolder>(SharedDataFolder())),
      folder_(ownFolder_.get()),
      name_(name),
      path_(folder_->PathOf(name)) {
  Open(lock == Lock::Exclusive ? Access::kAppend : Access::kRead, Wait::kBounded);
}

SharedFile::SharedFile(const SharedFolder& folder, const std::string& name, Access access,
                       Wait wait)
    : folder_(&folder), name_(name), path_(folder.PathOf(name)) {
  Open(access, wait);
}

void SharedFile::Open(Access access, Wait wait) {
  constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  exclusive_ = access != Access::kRead;
  // A node that replaced the file while this one waited for the lock leaves it the lock of a
  // file that has lost its name: it opens the name again, as often as that happens.
  for (int attempt = 0;; ++attempt) {
    bool created = false;
    if (access == Access::kAppend) {
      fd_ = ::openat(folder_->Fd(), name_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | kOpen,
                     folder_->NewFileMode());
      created = fd_ >= 0;
      if (fd_ < 0 && errno == EEXIST)
        fd_ = ::openat(folder_->Fd(), name_.c_str(), O_RDWR | O_APPEND | kOpen);
    } else {
      fd_ = ::openat(folder_->Fd(), name_.c_str(), O_RDONLY | kOpen);
    }
    if (fd_ < 0) Raise(path_, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) Fail(errno);
    if (!S_ISREG(info.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      RaiseNotRegular(path_, info);
    }
    if (created) folder_->ShareNewFile(fd_);
    TakeLock(exclusive_ ? LOCK_EX : LOCK_SH, wait);
    if (StillTheNamedFile() || attempt == kMostReopens) return;
    ::close(fd_);
    fd_ = -1;
  }
}

bool SharedFile::StillTheNamedFile() {
  struct stat held {};
  struct stat named {};
  if (::fstat(fd_, &held) != 0) Fail(errno);
  if (::fstatat(folder_->Fd(), name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

SharedFile::~SharedFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SharedFile::TakeLock(int operation, Wait wait) {
  auto locked = [&] {
    if (::flock(fd_, operation | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) Fail(errno);
    return false;
  };
  const auto start = std::chrono::steady_clock::now();
  while (!locked()) {
    const auto waited = std::chrono::steady_clock::now() - start;
    if (wait == Wait::kNone || waited >= kGiveUpAfter) {
      ::close(fd_);
      fd_ = -1;
      throw SharedFileBusy(path_);
    }
    if (waited >= kOftenFor) Delay(1);
    const timespec pause{0, kTryNanoseconds};
    ::nanosleep(&pause, nullptr);
  }
}

std::string SharedFile::ReadEnd(std::size_t mostBytes, std::size_t mostLines) {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) Fail(errno);
  const off_t size = info.st_size;
  const off_t from =
      size > static_cast<off_t>(mostBytes) ? size - static_cast<off_t>(mostBytes) : 0;
  std::string bytes;
  const int error = ReadRange(fd_, from, size, bytes);
  if (error != 0) Fail(error);
  std::string_view text = bytes;
  // A line the byte bound cut through is no record.
  if (from > 0) {
    const std::size_t end = text.find('\n');
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  text = LastLines(text, mostLines);
  return text.size() == bytes.size() ? bytes : std::string(text);
}

void SharedFile::Append(const std::string& bytes) {
  struct stat before {};
  if (::fstat(fd_, &before) != 0) Fail(errno);
  std::string whole;
  if (before.st_size > 0) {
    char last = '\n';
    if (::pread(fd_, &last, 1, before.st_size - 1) == 1 && last != '\n') whole = "\r\n";
  }
  whole += bytes;
  const int error = WriteAll(fd_, whole);
  if (error != 0) {
    if (::ftruncate(fd_, before.st_size) != 0) Fail(errno);
    Fail(error);
  }
  ::fsync(fd_);
}

void SharedFile::appendLine(std::string_view line) {
  std::string whole(line);
  // One call, one line: a break inside it would make two, or end another's half.
  std::replace_if(
      whole.begin(), whole.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  Append(whole + "\n");
}

std::vector<std::string> SharedFile::lines(std::size_t mostLines) {
  const std::string text = ReadEnd(kMostBytes, mostLines);
  std::vector<std::string> found;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    found.emplace_back(line);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
  return found;
}

void SharedFile::replaceWith(std::string_view bytes) {
  if (!exclusive_) {
    RaiseError(kBadFileMode, path_ + ": replaced without its exclusive lock");
  }
  ReplaceSharedFile(*folder_, name_, std::string(bytes));
  // The new file, locked before the old one's lock goes: a node that waited on the old file
  // finds it has lost its name and waits for the new one. Another node may have taken the new
  // one first, and even replaced it again: Open follows the name to the file it stands for.
  const int old = fd_;
  fd_ = -1;
  try {
    Open(Access::kAppend, Wait::kBounded);
  } catch (...) {
    ::close(old);
    throw;
  }
  ::close(old);
}

void SharedFile::Fail(int error) {
  ::close(fd_);
  fd_ = -1;
  Raise(path_, error);
}

void ReplaceSharedFile(const SharedFolder& folder, const std::string& name,
                       const std::string& bytes) {
  const std::string path = folder.PathOf(name);
  struct stat old {};
  const bool hadOld = ::fstatat(folder.Fd(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!hadOld && errno != ENOENT) Raise(path, errno);
  if (hadOld && !S_ISREG(old.st_mode)) RaiseNotRegular(path, old);

  const std::string temporary = TemporaryName(name);
  ::unlinkat(folder.Fd(), temporary.c_str(), 0);
  const int fd = ::openat(folder.Fd(), temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) Raise(path, errno);
  if (hadOld) {
    const int ignored = ::fchown(fd, old.st_uid, old.st_gid);
    (void)ignored;
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    folder.ShareNewFile(fd);
  }
  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::renameat(folder.Fd(), temporary.c_str(), folder.Fd(), name.c_str()) != 0)
    error = errno;
  if (error != 0) {
    ::unlinkat(folder.Fd(), temporary.c_str(), 0);
    Raise(path, error);
  }
  ::fsync(folder.Fd());
}

void RemoveReplacementLeftovers(const SharedFolder& folder, const std::string& name) {
  ::unlinkat(folder.Fd(), TemporaryName(name).c_str(), 0);
  DIR* dir = ::fdopendir(::dup(folder.Fd()));
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsOldTemporary(entry->d_name, name)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace gatepost
