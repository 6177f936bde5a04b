// The game's own files, in plain POSIX: a file read whole, an append and a read under a lock
// every node respects, and a file replaced whole. Failures raise the numbered run-time errors.
#pragma once

#include <string>

namespace lagoon {

// Raises File not found (53) when the file is missing.
std::string ReadWholeFile(const std::string& path);

// True when nothing is at the path: reading it would raise File not found.
bool NothingAt(const std::string& path);

// A file open and locked (flock) until the object goes: exclusive for writers, shared for
// readers. The flags are open(2)'s; a file opened to append is created when missing.
class LockedFile {
 public:
  LockedFile(const std::string& path, int flags, int lock);
  ~LockedFile();
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;

  std::string ReadAll();
  // All or nothing: a failed write leaves the file at its old length.
  void Append(const std::string& bytes);

 private:
  [[noreturn]] void Fail(int error);
  int fd_ = -1;
};

// Appends under the exclusive lock, creating the file when missing.
void AppendLocked(const std::string& path, const std::string& bytes);

// Replaces the file whole: the bytes go to a new file of the same folder, are flushed and take
// the old name, so a reader sees the old file or the new one, never half of one.
void ReplaceFile(const std::string& path, const std::string& bytes);

}  // namespace lagoon
