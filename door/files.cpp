#include "door/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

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
    RaiseError(kPathNotFound, FileCause(path, error));
  }
  RaiseFileError(path, error);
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

int OpenRegularFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) RaiseOpenError(path);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    RaiseFileError(path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    RaiseError(kPathFileAccessError,
               S_ISDIR(info.st_mode) ? FileCause(path, EISDIR) : path + ": not a regular file");
  }
  return fd;
}

std::string ReadWholeFile(const std::string& path, std::size_t most) {
  if (path.empty()) RaiseError(kBadFileName);
  const std::string resolved = ResolvePath(path);
  int fd = OpenRegularFile(resolved);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) > most) {
    ::close(fd);
    RaiseError(kPathFileAccessError, resolved + ": larger than " + std::to_string(most) + " bytes");
  }
  std::string bytes;
  // A page at a time: the files read whole are small, and a deeper stack would stay resident.
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      RaiseError(error == EISDIR ? kPathFileAccessError : ErrorNumberFromErrno(error),
                 FileCause(resolved, error));
    }
    if (count == 0) break;
    // The file may have grown since it was measured.
    if (bytes.size() + static_cast<std::size_t>(count) > most) {
      ::close(fd);
      RaiseError(kPathFileAccessError,
                 resolved + ": larger than " + std::to_string(most) + " bytes");
    }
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

namespace {

// A page: most text files are small (drop files, configurations, screens).
constexpr std::size_t kBlockBytes = 4096;
constexpr std::size_t kLargeFileBytes = 256 * 1024;
constexpr std::size_t kLargeBlockBytes = 64 * 1024;
constexpr char kDosEndOfFile = '\x1a';

}  // namespace

TextFileReader::TextFileReader(const std::string& path) : path_(path) {
  if (path.empty()) RaiseError(kBadFileName);
  const std::string resolved = ResolvePath(path);
  fd_ = OpenRegularFile(resolved);
  struct stat info {};
  ::fstat(fd_, &info);
  size_ = static_cast<std::size_t>(info.st_size);
}

TextFileReader::~TextFileReader() {
  ::close(fd_);
}

bool TextFileReader::Fill() {
  if (textEnded_) return false;
  buffer_.erase(0, next_);
  next_ = 0;
  // A large file (a screen file of art) goes in fewer, larger reads.
  const std::size_t block = size_ > kLargeFileBytes ? kLargeBlockBytes : kBlockBytes;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + block);
  ssize_t count = 0;
  do {
    count = ::read(fd_, buffer_.data() + kept, block);
  } while (count < 0 && errno == EINTR);
  if (count < 0) {
    buffer_.resize(kept);
    RaiseFileError(path_, errno);
  }
  std::string_view bytes(buffer_.data() + kept, static_cast<std::size_t>(count));
  // What follows the mark (an art file's SAUCE record, say) is not part of the text.
  std::size_t mark = bytes.find(kDosEndOfFile);
  if (count == 0 || mark != std::string_view::npos) textEnded_ = true;
  buffer_.resize(kept + std::min(bytes.size(), mark));
  return !bytes.empty() && mark != 0;
}

bool TextFileReader::AtEnd() {
  while (!inLine_ && next_ == buffer_.size()) {
    if (!Fill()) return next_ == buffer_.size();
  }
  return false;
}

void TextFileReader::RaisePastEnd() const {
  RaiseError(kInputPastEnd, path_ + (linesRead_ == 0 ? ": the file is empty"
                                                     : ": the file ends after line " +
                                                           std::to_string(linesRead_)));
}

TextFileReader::Piece TextFileReader::NextPiece(std::size_t most) {
  if (AtEnd()) RaisePastEnd();
  if (most == 0) most = 1;
  // Enough bytes at hand to see whether a line end (CR LF) follows the piece.
  std::size_t end = buffer_.find('\n', next_);
  while (end == std::string::npos && buffer_.size() - next_ < most + 2 && Fill())
    end = buffer_.find('\n', next_);
  std::size_t length = (end == std::string::npos ? buffer_.size() : end) - next_;
  if (end != std::string::npos && length > 0 && buffer_[end - 1] == '\r') --length;
  const bool last = length <= most && (end != std::string::npos || textEnded_);
  if (!last) length = most;
  const Piece piece{next_, length, last};
  next_ = last ? (end == std::string::npos ? buffer_.size() : end + 1) : next_ + length;
  inLine_ = !last;
  if (last) ++linesRead_;
  return piece;
}

bool TextFileReader::ReadPiece(std::string& piece, std::size_t most) {
  const Piece next = NextPiece(most);
  piece.assign(buffer_, next.from, next.length);
  return next.last;
}

std::size_t TextFileReader::AppendPieces(std::string& out, std::size_t most) {
  if (most == 0) most = 1;
  std::size_t ended = 0;
  while (out.size() < most) {
    // A whole line at hand, as most are, goes on without the steps of a piece.
    const std::size_t end = buffer_.find('\n', next_);
    if (end != std::string::npos) {
      std::size_t length = end - next_;
      if (length > 0 && buffer_[end - 1] == '\r') --length;
      if (length <= most) {
        out.append(buffer_, next_, length);
        next_ = end + 1;
        inLine_ = false;
        ++linesRead_;
        ++ended;
        continue;
      }
    }
    if (AtEnd()) break;
    const Piece next = NextPiece(most);
    out.append(buffer_, next.from, next.length);
    if (next.last) ++ended;
  }
  return ended;
}

std::string TextFileReader::ReadLine() {
  std::string line;
  std::string piece;
  for (bool last = false; !last;) {
    last = ReadPiece(piece, kBlockBytes);
    line.append(piece, 0, kLongestLine - std::min(line.size(), kLongestLine));
  }
  return line;
}

namespace {

// A lock held by a writer that is appending is let go at once; another process may hold it
// for good (anyone who can read the file can lock it), so it is tried for a second at most.
constexpr int kLockTries = 100;
constexpr long kLockTryNanoseconds = 10'000'000;

bool LockedWithin(int fd) {
  for (int tries = 0; tries < kLockTries; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const timespec pause{0, kLockTryNanoseconds};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

}  // namespace

void AppendToFile(const std::string& given, const std::string& bytes) {
  if (given.empty()) RaiseError(kBadFileName);
  std::string path = ResolvePath(given);
  // Never waiting on a FIFO without a reader, and never writing into one or a device.
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) RaiseOpenError(path);
  struct stat before {};
  if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
    ::close(fd);
    RaiseError(kPathFileAccessError, path + ": not a regular file");
  }
  // Without the lock the bytes still go in one append, which the system keeps whole.
  const bool locked = LockedWithin(fd);
  ::fstat(fd, &before);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      // Nothing half-written stays behind: the file goes back to its old length (only under
      // the lock: without it, another writer's bytes may follow).
      int error = errno;
      if (locked && ::ftruncate(fd, before.st_size) != 0) error = errno;
      ::close(fd);
      RaiseFileError(path, error);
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
