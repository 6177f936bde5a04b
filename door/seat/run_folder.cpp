#include "door/seat/run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace gatepost {

namespace {

constexpr const char* kPrefix = "node";
constexpr const char* kSuffix = ".sock";
// How long a connect that is under way may take.
constexpr int kConnectBoundMs = 200;
// How long a door waits for the folder's lock: a moment, each try a short pause apart.
constexpr int kFolderLockTries = 250;
constexpr int kFolderLockPauseMs = 2;

bool Digits(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A connect that did not complete at once: one still under way gets a short while; a door
// whose backlog is full (EAGAIN) is not accepting, and is not waited for.
bool ConnectedInTime(int fd) {
  if (errno != EINPROGRESS) return false;
  pollfd writable{fd, POLLOUT, 0};
  int ready = 0;
  do {
    ready = ::poll(&writable, 1, kConnectBoundMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) {
    errno = ETIMEDOUT;
    return false;
  }
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return false;
  errno = error;
  return error == 0;
}

// Keeps the folder's other doors from claiming or sweeping socket names meanwhile. Making a
// socket takes steps (remove a stale one, bind, listen), and a door between two of them must
// not be taken for one that is gone, nor lose its name to another door. The lock goes with
// the descriptor; a door stopped while it holds it is waited for only a moment, then gone on
// without.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
    for (int tries = 1; fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0; ++tries) {
      if ((errno != EWOULDBLOCK && errno != EINTR) || tries == kFolderLockTries) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
      ::poll(nullptr, 0, kFolderLockPauseMs);
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// The socket's path in the folder: the node's own name, or with the process id when a live
// door has it (answering or not).
std::string FreeSocketPath(const std::string& folder, int node) {
  const std::string path = folder + "/" + NodeSocketName(node);
  const int fd = ConnectSocket(path);
  if (fd < 0 && NobodyListens(errno)) return path;
  if (fd >= 0) ::close(fd);
  return folder + "/" + NodeSocketName(node, ::getpid());
}

// The address of a socket at the path; false when the path is too long for one.
bool SocketAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The listening socket at the path, or the reason there is none.
int Listen(const std::string& path, std::string& why) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) {
    why = path + ": the path is too long for a socket";
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    why = path + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
    why = path + ": " + std::strerror(errno);
    ::unlink(path.c_str());
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string RunFolderFrom(const char* runDir, const char* runtimeDir, uid_t uid) {
  if (runDir != nullptr && *runDir != '\0') return runDir;
  if (runtimeDir != nullptr && *runtimeDir != '\0') return std::string(runtimeDir) + "/gatepost";
  return "/tmp/gatepost-" + std::to_string(uid);
}

std::string RunFolder() {
  return RunFolderFrom(std::getenv("GATEPOST_RUN_DIR"), std::getenv("XDG_RUNTIME_DIR"),
                       ::geteuid());
}

std::string CheckRunFolder(const std::string& folder, uid_t uid) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return folder + ": " + std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return folder + ": not a folder";
  if (status.st_uid != uid) {
    return folder + ": belongs to user " + std::to_string(status.st_uid) + ", not " +
           std::to_string(uid);
  }
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) return folder + ": others can write to it";
  return std::string();
}

std::string PrepareRunFolder(const std::string& folder, uid_t uid) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return folder + ": " + std::strerror(errno);
  }
  return CheckRunFolder(folder, uid);
}

std::string NodeSocketName(int node) {
  return kPrefix + std::to_string(node) + kSuffix;
}

std::string NodeSocketName(int node, pid_t pid) {
  return kPrefix + std::to_string(node) + "-" + std::to_string(pid) + kSuffix;
}

int NodeOfSocketName(const std::string& name) {
  const std::size_t prefix = std::strlen(kPrefix);
  const std::size_t suffix = std::strlen(kSuffix);
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
    return -1;
  }
  std::string middle = name.substr(prefix, name.size() - prefix - suffix);
  const std::size_t dash = middle.find('-');
  if (dash != std::string::npos) {
    if (!Digits(middle.substr(dash + 1))) return -1;
    middle.resize(dash);
  }
  return Digits(middle) ? std::stoi(middle) : -1;
}

pid_t PidOfSocketName(const std::string& name) {
  if (NodeOfSocketName(name) < 0) return -1;
  const std::size_t dash = name.find('-');
  if (dash == std::string::npos) return -1;
  const std::string digits = name.substr(dash + 1, name.size() - dash - 1 - std::strlen(kSuffix));
  return static_cast<pid_t>(std::stol(digits));
}

std::vector<std::string> NodeSockets(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    if (NodeOfSocketName(entry->d_name) >= 0) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int nodeA = NodeOfSocketName(a);
    const int nodeB = NodeOfSocketName(b);
    return nodeA != nodeB ? nodeA < nodeB : a < b;
  });
  return names;
}

int ConnectSocket(const std::string& path) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      !ConnectedInTime(fd)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool NobodyListens(int error) {
  return error == ECONNREFUSED || error == ENOENT;
}

void SweepStaleSockets(const std::string& folder) {
  const FolderLock lock(folder);
  for (const std::string& name : NodeSockets(folder)) {
    // A door still running is not knocked on: it would wake, and every idle door on the board
    // would touch code and memory each time another one starts.
    const pid_t pid = PidOfSocketName(name);
    if (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM)) continue;
    const std::string path = folder + "/" + name;
    const int fd = ConnectSocket(path);
    if (fd >= 0) {
      ::close(fd);
    } else if (NobodyListens(errno)) {
      ::unlink(path.c_str());
    }
  }
}

int ListenOnNodeSocket(const std::string& folder, int node, std::string& path, std::string& why) {
  const FolderLock lock(folder);
  path = FreeSocketPath(folder, node);
  return Listen(path, why);
}

}  // namespace gatepost
