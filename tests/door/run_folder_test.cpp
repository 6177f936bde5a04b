/*
 * Checks the run folder where doors keep their node sockets. PrepareRunFolder makes a missing
 * folder or vets an existing one against an expected owner. SweepStaleSockets removes sockets
 * whose door has gone, and ListenOnNodeSocket and ConnectSocket claim and reach a node's socket.
 * Each test works inside a fresh folder that SetUp makes and TearDown deletes, so tests share no
 * files. The concurrency test forks doors held on a start pipe so they race for one node's socket,
 * collects their reports on a second pipe and keeps them alive until a third pipe closes.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "door/seat/run_folder.h"

namespace gatepost::testing {
namespace {

class RunFolderChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable array and
    // the made name ends up in it.
    char pattern[] = "/tmp/gatepost-run-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    parent_ = pattern;
  }
  void TearDown() override {
    // Single quotes keep the shell from splitting or expanding the folder's path.
    const std::string command = "rm -rf '" + parent_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }
  std::string parent_;
};

TEST_F(RunFolderChecks, AMissingFolderIsMadeForItsOwnerAlone) {
  const std::string folder = parent_ + "/run";
  // An empty string from PrepareRunFolder means success; any other text is the reason it refused.
  EXPECT_EQ(PrepareRunFolder(folder, ::geteuid()), "");
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // Only the permission bits are compared, so 0700 shows that neither group nor others get any
  // access.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // A second call on the folder now present must succeed as well, so preparing can be repeated.
  EXPECT_EQ(PrepareRunFolder(folder, ::geteuid()), "");
}

TEST_F(RunFolderChecks, AFolderOthersMayWriteOrOfAnotherUserIsRefused) {
  struct Case {
    const char* name;
    mode_t mode;
    bool otherOwner;
    bool link;
    const char* why;  // empty: accepted
  } cases[] = {
      {"closed", 0700, false, false, ""},
      {"readable by others", 0755, false, false, ""},
      {"writable by all", 0777, false, false, "others can write to it"},
      {"writable by the group", 0770, false, false, "others can write to it"},
      {"another user's", 0700, true, false, "belongs to user"},
      {"a link to a good folder", 0700, false, true, "not a folder"},
  };
  for (const Case& test : cases) {
    const std::string folder = parent_ + "/" + test.name;
    // For the link case the real folder gets a .target suffix and the case's own name becomes a
    // symlink to it, so the checked path is the link, refused even though its target would pass.
    const std::string made = test.link ? folder + ".target" : folder;
    ASSERT_EQ(::mkdir(made.c_str(), 0700), 0) << test.name;
    ASSERT_EQ(::chmod(made.c_str(), test.mode), 0) << test.name;
    if (test.link) {
      ASSERT_EQ(::symlink(made.c_str(), folder.c_str()), 0) << test.name;
    }
    uid_t owner = ::geteuid();
    if (test.otherOwner) owner = owner + 1;  // the folder is ours: it is another's to this user
    const std::string why = PrepareRunFolder(folder, owner);
    // An empty `why` means acceptance is expected; otherwise only a substring is matched, leaving
    // the message free to say more.
    if (*test.why == '\0') {
      EXPECT_EQ(why, "") << test.name;
    } else {
      EXPECT_NE(why.find(test.why), std::string::npos) << test.name << ": " << why;
    }
  }
}

// A socket bound at the path; listening or not (a door that is gone leaves one nobody listens on).
int BoundSocket(const std::string& path, bool listening) {
  // Non-blocking, so the accept after the sweep returns at once with failure when nobody knocked
  // instead of waiting.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  if (listening) {
    // A backlog of 4 leaves room for a knock from the sweep to wait unaccepted.
    EXPECT_EQ(::listen(fd, 4), 0);
  }
  return fd;
}

// The id of a process that has ended.
pid_t EndedProcess() {
  // The child exits at once and is reaped, so the returned id names no live process unless the
  // system reuses it.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST_F(RunFolderChecks, TheSweepRemovesTheSocketsOfDoorsGoneAndKnocksOnNoRunningDoor) {
  // Process-named sockets are judged by whether that process runs, with no knock, while bare node
  // names are judged by knocking: kept says the file survives, knockedOn that the sweep connected.
  struct Case {
    const char* name;
    std::string socket;
    bool listening;
    bool kept;
    bool knockedOn;
  } cases[] = {
      {"a door gone, named with its process", NodeSocketName(2, EndedProcess()), false, false,
       false},
      {"a door gone, named by its node", NodeSocketName(3), false, false, false},
      {"a running door, named with its process", NodeSocketName(4, ::getpid()), true, true, false},
      {"a process still running that does not listen", NodeSocketName(5, ::getppid()), false, true,
       false},
      {"a running door, named by its node", NodeSocketName(6), true, true, true},
  };
  // fds[i] belongs to cases[i], so each listening socket's backlog can be checked afterwards.
  std::vector<int> fds;
  for (const Case& c : cases)
    fds.push_back(BoundSocket(parent_ + "/" + c.socket, c.listening));
  SweepStaleSockets(parent_);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // access with F_OK only tests whether the socket file still exists.
    EXPECT_EQ(::access((parent_ + "/" + c.socket).c_str(), F_OK) == 0, c.kept) << c.name;
    if (c.listening) {
      // A knock from the sweep waits in the backlog; with none, the non-blocking accept fails at
      // once.
      const int knock = ::accept(fds[i], nullptr, nullptr);
      EXPECT_EQ(knock >= 0, c.knockedOn) << c.name;
      if (knock >= 0) ::close(knock);
    }
    ::close(fds[i]);
  }
}

// A door on node 4: once `start` closes, sweeps the folder (when told to) and claims its socket,
// tells its process id and path on `report`, then answers every knock with its process id (as
// a door answers, other doors' knocks among them) until `done` closes.
[[noreturn]] void ClaimingDoor(const std::string& folder, bool sweep, int start, int report,
                               int done) {
  // Blocks until the parent closes the pipe's write end, which releases every door together; end
  // of file ends the loop.
  char byte;
  while (::read(start, &byte, 1) > 0) {
  }
  // Sweeping while other doors claim checks that a sweep removes no socket a live door has just
  // taken.
  if (sweep) SweepStaleSockets(folder);
  std::string path;
  std::string why;
  const int fd = ListenOnNodeSocket(folder, 4, path, why);
  // One line per door: its pid, a space, then the socket path, or "!" and the reason when claiming
  // failed.
  const std::string line = std::to_string(::getpid()) + " " + (fd >= 0 ? path : "! " + why) + "\n";
  // A short write would break the parent's line parsing, so the door gives up with status 1.
  if (::write(report, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(1);
  ::close(report);
  pollfd waits[2] = {{done, POLLIN, 0}, {fd, POLLIN, 0}};
  // Runs while the done pipe is quiet; once the parent closes it, poll sets revents there and the
  // door exits.
  while (fd >= 0 && ::poll(waits, 2, -1) > 0 && waits[0].revents == 0) {
    const int peer = ::accept(fd, nullptr, nullptr);
    const std::string pid = std::to_string(::getpid());
    // A knock may have gone again already.
    if (peer >= 0) ::send(peer, pid.data(), pid.size(), MSG_NOSIGNAL);
    if (peer >= 0) ::close(peer);
  }
  ::_exit(0);
}

TEST_F(RunFolderChecks, DoorsStartingOnOneNodeAtOnceEachGetASocketOfTheirOwn) {
  // Twelve doors all claim node 4, so only one can hold the node's plain name and the rest need
  // names of their own.
  constexpr int kDoors = 12;
  int start[2];
  int report[2];
  int done[2];
  ASSERT_EQ(::pipe(start), 0);
  ASSERT_EQ(::pipe(report), 0);
  ASSERT_EQ(::pipe(done), 0);
  std::vector<pid_t> doors;
  for (int i = 0; i < kDoors; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child keeps only the pipe ends it uses; ClaimingDoor never returns, so the child never
    // runs the rest of the test.
    if (child == 0) {
      ::close(start[1]);
      ::close(report[0]);
      ::close(done[1]);
      // Every third one sweeps too, as a door does once its caller has a screen.
      ClaimingDoor(parent_, i % 3 == 0, start[0], report[1], done[0]);
    }
    doors.push_back(child);
  }
  ::close(start[0]);
  ::close(report[1]);
  ::close(done[0]);
  ::close(start[1]);
  // Closing the start pipe's write end released every door at once; the report pipe reaches end of
  // file only after all twelve close their write ends.
  std::string reports;
  char buffer[4096];
  for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
    reports.append(buffer, got);
  ::close(report[0]);

  std::vector<std::pair<std::string, std::string>> claims;  // process id, path
  // Splits the reports into lines, each cut at its first space into pid and path.
  for (std::size_t from = 0, end; (end = reports.find('\n', from)) != std::string::npos;
       from = end + 1) {
    const std::string line = reports.substr(from, end - from);
    const std::size_t blank = line.find(' ');
    claims.emplace_back(line.substr(0, blank), line.substr(blank + 1));
  }
  // A door that died before reporting would leave fewer lines than doors.
  ASSERT_EQ(claims.size(), static_cast<std::size_t>(kDoors)) << reports;
  int onTheNodesOwnName = 0;
  for (const auto& [pid, path] : claims) {
    ASSERT_NE(path[0], '!') << path;
    // Counts doors given the node's plain name; the check after the loop wants exactly one.
    if (path == parent_ + "/node4.sock") ++onTheNodesOwnName;
    // The door is reached at the path it was given: no other door took it over. Its backlog may
    // still be full of the other doors' knocks, which it answers in turn.
    int fd = ConnectSocket(path);
    // EAGAIN is taken as a full backlog, so it retries every 10 ms up to 500 times, about five
    // seconds in all.
    for (int tries = 0; fd < 0 && errno == EAGAIN && tries < 500; ++tries) {
      ::poll(nullptr, 0, 10);
      fd = ConnectSocket(path);
    }
    ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
    std::string answer;
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
      answer.append(buffer, got);
    ::close(fd);
    // Each door answers with its own pid, so a match proves this path leads to the door that
    // reported it.
    EXPECT_EQ(answer, pid) << path;
  }
  EXPECT_EQ(onTheNodesOwnName, 1) << reports;
  ::close(done[1]);
  // Closing done above wakes every door's poll so it exits and can be reaped here.
  for (pid_t door : doors)
    ::waitpid(door, nullptr, 0);
}

TEST_F(RunFolderChecks, APathTooLongForASocketIsRefusedWithItsReason) {
  // A folder whose node socket's path is `length` bytes long.
  const auto folderFor = [&](std::size_t length) {
    // Sizes the folder's name so parent_, a slash, that name and /node4.sock total `length` bytes:
    // with a 29-byte parent_ and length 107, the name is 107 - 11 - 29 - 1 = 66 bytes.
    const std::size_t name = std::string("/node4.sock").size();
    const std::string folder = parent_ + "/" + std::string(length - name - parent_.size() - 1, 'f');
    EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0) << folder;
    return folder;
  };
  // One byte of sun_path is kept for the terminating null, so the longest usable path is its size
  // minus one.
  const std::size_t longest = sizeof(sockaddr_un::sun_path) - 1;

  const std::string fits = folderFor(longest);
  std::string path;
  std::string why;
  const int listening = ListenOnNodeSocket(fits, 4, path, why);
  ASSERT_GE(listening, 0) << why;
  EXPECT_EQ(path.size(), longest);
  const int reached = ConnectSocket(path);
  EXPECT_GE(reached, 0) << std::strerror(errno);
  ::close(reached);
  ::close(listening);

  const std::string tooLong = folderFor(longest + 1);
  EXPECT_EQ(ListenOnNodeSocket(tooLong, 4, path, why), -1);
  // Only the start and end of the reason are pinned, leaving room for whatever the socket name
  // holds between node4 and .sock.
  EXPECT_TRUE(why.starts_with(tooLong + "/node4")) << why;
  EXPECT_TRUE(why.ends_with(".sock: the path is too long for a socket")) << why;
  // errno is cleared first so the check below sees the error ConnectSocket itself set.
  errno = 0;
  EXPECT_EQ(ConnectSocket(tooLong + "/node4.sock"), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
}

}  // namespace
}  // namespace gatepost::testing
