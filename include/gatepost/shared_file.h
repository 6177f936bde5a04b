/// @file
/// Files a door shares with the other nodes of the board, in a folder every node writes to
/// (scores, bulletins, a wall of one-liners). Another local user can make none of them hurt
/// the call: nothing here follows a link, leaves the folder, waits on an open, reads without a
/// bound, or waits for a lock longer than a few seconds. Failures raise the numbered run-time
/// errors (<gatepost/runtime_error.h>), with the path and the reason as their cause.
///
/// @code
/// gatepost::SharedFile wall("WALL.TXT");            // in the data folder, exclusive lock
/// wall.appendLine(call.caller().handle + ": hello");
/// for (const std::string& line : wall.lines(10)) call.print(line + "\n");
/// @endcode
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gatepost/runtime_error.h>

namespace gatepost {

/// Another process held the lock for longer than the door waits for it (Permission denied,
/// with "path: in use by another process for too long" as its cause).
struct SharedFileBusy : RuntimeError {
  /// The lock of the file at `path` could not be had.
  explicit SharedFileBusy(const std::string& path)
      : RuntimeError(kPermissionDenied, 0, path + ": in use by another process for too long") {}
};

/// The shared folder, open while the object lives: every file below is found in it, whatever
/// is renamed or linked meanwhile.
class SharedFolder {
 public:
  /// Opens the folder; raises the file errors when it cannot.
  explicit SharedFolder(const std::string& path);
  ~SharedFolder();
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;

  /// The folder's descriptor.
  int Fd() const { return fd_; }
  /// The path of a file of the folder, as failures name it.
  std::string PathOf(const std::string& name) const;
  /// New files are the owner's alone (0600), or also the folder's group's (0660, given that
  /// group) when the folder is writable by its group: nodes that run as users of one group.
  mode_t NewFileMode() const { return groupShared_ ? 0660 : 0600; }
  /// Gives a new file the mode above and the folder's group where it shares with it.
  void ShareNewFile(int fd) const;

 private:
  std::string path_;
  int fd_ = -1;
  bool groupShared_ = false;
  gid_t group_ = 0;
};

/// A file of the shared folder, open and locked (flock) while the object lives: exclusive for
/// writers, shared for readers. Opened without following a link and without waiting (a FIFO is
/// refused at once, as is anything but a regular file); a writer's file is created when
/// missing. The lock is waited for a few seconds at most, in the door's own waits (which serve
/// a hang-up and the sysop meanwhile); then SharedFileBusy is raised. A file another node
/// replaced while this one waited for its lock is opened again: the lock held is always the
/// lock of the file the name stands for.
class SharedFile {
 public:
  /// What the file is opened for.
  enum class Access {
    kRead,       ///< shared lock; the file must be there
    kAppend,     ///< exclusive lock, created when missing
    kExclusive,  ///< exclusive lock on a file that must be there
  };
  /// How long the lock is waited for.
  enum class Wait {
    kBounded,  ///< a few seconds at most
    kNone,     ///< not at all: SharedFileBusy at once
  };
  /// The lock a door asks for by name.
  enum class Lock {
    Exclusive,  ///< for changing the file; created when missing
    Shared,     ///< for reading it alone; the file must be there
  };

  /// A file of the data folder (SharedDataFolder(): GATEPOST_DATA, else the configuration's
  /// folder, else the current one) by its name, locked as asked.
  explicit SharedFile(const std::string& name, Lock lock = Lock::Exclusive);
  /// A file of an open shared folder, which must outlive the object.
  SharedFile(const SharedFolder& folder, const std::string& name, Access access,
             Wait wait = Wait::kBounded);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  /// Adds one line (its line end added; a line break inside it becomes a blank) in one write:
  /// lines of nodes appending at once never mix, and a failed write leaves the file as it was.
  void appendLine(std::string_view line);
  /// The file's last `mostLines` lines (of its last 4 MB at most), without their line ends.
  std::vector<std::string> lines(std::size_t mostLines = kMostLines);
  /// Replaces the file whole: a reader sees the old file or the new one, never a part. The
  /// object then holds the new file, still locked. Needs the exclusive lock.
  void replaceWith(std::string_view bytes);
  /// The file's path, as failures name it.
  const std::string& path() const { return path_; }

  /// The file's end: its last `mostBytes` bytes and of them its last `mostLines` lines, a
  /// line cut by the bound left out. The whole file when it is within both.
  std::string ReadEnd(std::size_t mostBytes, std::size_t mostLines);
  /// All or nothing: a failed write leaves the file at its old length. A last line left
  /// without its line end (a writer that died) is ended first, so no record is glued to it.
  void Append(const std::string& bytes);

  /// The most lines lines() gives when not told.
  static constexpr std::size_t kMostLines = 10000;
  /// The most bytes lines() reads.
  static constexpr std::size_t kMostBytes = 4 * 1024 * 1024;

 private:
  void Open(Access access, Wait wait);
  void TakeLock(int operation, Wait wait);
  bool StillTheNamedFile();
  [[noreturn]] void Fail(int error);

  std::unique_ptr<SharedFolder> ownFolder_;
  const SharedFolder* folder_ = nullptr;
  std::string name_;
  std::string path_;
  int fd_ = -1;
  bool exclusive_ = false;
  // Openings of a name that other nodes keep replacing, before the lock held is taken as it is.
  static constexpr int kMostReopens = 100;
};

/// Replaces a file of the shared folder whole: the bytes go to a temporary file of the folder,
/// are flushed and take the name, so a reader sees the old file or the new one. The old file's
/// owner, group and mode stay where permitted; a new one is shared as the folder says. A name
/// that is a symbolic link or anything but a regular file is left alone (Path/File access
/// error). Made under the exclusive lock of the file the bytes are drawn from, so that one
/// temporary name serves every node.
void ReplaceSharedFile(const SharedFolder& folder, const std::string& name,
                       const std::string& bytes);

/// Removes the temporaries of ReplaceSharedFile for `name` that a killed door left behind
/// (also those of the older "NAME.XXXXXX" form). Only under the same exclusive lock.
void RemoveReplacementLeftovers(const SharedFolder& folder, const std::string& name);

}  // namespace gatepost
