// Files the door shares with the other nodes of the board, in a folder every node writes to
// (the scores and their bulletins). Another local user can make none of them hurt the call:
// nothing here follows a link, leaves the folder, waits on an open, reads without a bound, or
// waits for a lock longer than a few seconds. Failures raise the numbered run-time errors.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include <gatepost/runtime_error.h>

namespace lagoon {

// Another process held the lock for longer than the door waits for it (Permission denied).
struct SharedFileBusy : gatepost::RuntimeError {
  explicit SharedFileBusy(const std::string& path)
      : gatepost::RuntimeError(gatepost::kPermissionDenied, 0,
                               path + ": in use by another process for too long") {}
};

// The shared folder, open while the object lives: every file below is found in it, whatever
// is renamed or linked meanwhile.
class SharedFolder {
 public:
  explicit SharedFolder(const std::string& path);
  ~SharedFolder();
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;

  int Fd() const { return fd_; }
  // The path of a file of the folder, as failures name it.
  std::string PathOf(const std::string& name) const;
  // New files are the owner's alone (0600), or also the folder's group's (0660, given that
  // group) when the folder is writable by its group: nodes that run as users of one group.
  mode_t NewFileMode() const { return groupShared_ ? 0660 : 0600; }
  // Gives a new file the mode above and the folder's group where it shares with it.
  void ShareNewFile(int fd) const;

 private:
  std::string path_;
  int fd_ = -1;
  bool groupShared_ = false;
  gid_t group_ = 0;
};

// A file of the shared folder, open and locked (flock) while the object lives: exclusive for
// writers, shared for readers. Opened without following a link and without waiting (a FIFO is
// refused at once, as is anything but a regular file); a writer's file is created when missing.
// The lock is waited for a few seconds at most, in the door's own waits (which serve a hang-up
// and the sysop meanwhile); then SharedFileBusy is raised.
class SharedFile {
 public:
  enum class Access {
    kRead,       // shared lock
    kAppend,     // exclusive lock, created when missing
    kExclusive,  // exclusive lock on a file that is only read
  };
  enum class Wait { kBounded, kNone };

  SharedFile(const SharedFolder& folder, const std::string& name, Access access,
             Wait wait = Wait::kBounded);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // The file's end: its last `mostBytes` bytes and of them its last `mostLines` lines, a
  // line cut by the bound left out. The whole file when it is within both.
  std::string ReadEnd(std::size_t mostBytes, std::size_t mostLines);
  // All or nothing: a failed write leaves the file at its old length. A last line left
  // without its line end (a writer that died) is ended first, so no record is glued to it.
  void Append(const std::string& bytes);

 private:
  void Lock(int operation, Wait wait);
  [[noreturn]] void Fail(int error);

  std::string path_;
  int fd_ = -1;
};

// Replaces a file of the shared folder whole: the bytes go to a temporary file of the folder,
// are flushed and take the name, so a reader sees the old file or the new one. The old file's
// owner, group and mode stay where permitted; a new one is shared as the folder says. A name
// that is a symbolic link or anything but a regular file is left alone (Path/File access
// error). Made under the exclusive lock of the file the bytes are drawn from, so that one
// temporary name serves every node.
void ReplaceSharedFile(const SharedFolder& folder, const std::string& name,
                       const std::string& bytes);

// Removes the temporaries of ReplaceSharedFile for `name` that a killed door left behind
// (also those of the older "NAME.XXXXXX" form). Only under the same exclusive lock.
void RemoveReplacementLeftovers(const SharedFolder& folder, const std::string& name);

}  // namespace lagoon
