/*
 * Attaches the sysop's terminal to a running door's seat socket. AttachToNode checks for a
 * terminal of at least 80x25 and a run folder that passes, SocketOfDoor picks the node's door
 * (asking the sysop when several run), and the connection opened with the attach hello must answer
 * within kAnswerMs. Show then relays output frames to the screen and typed keys to the door until
 * Ctrl-], a signal or the door's end; a shell frame lends a terminal that RunLentShell serves
 * until its shell ends. The exit status is 0 for a detach or an ended call, 1 otherwise.
 */
#include "sysop/attach.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "door/lowlevel/cp437.h"
#include "door/lowlevel/local_terminal.h"
#include "door/seat/run_folder.h"
#include "door/seat/seat_protocol.h"
#include "sysop/attached_terminal.h"
#include "sysop/door_connection.h"
#include "sysop/running_doors.h"

namespace gatepost::sysop {

namespace {

// Typed anywhere in a read, this byte detaches; the keys before it in that same read still reach
// the door.
constexpr char kDetachKey = 0x1d;  // Ctrl-]
constexpr int kAnswerMs = 5000;

enum class Ending { kDetached, kCallEnded, kRefused };

// Which of several doors on one node: the sysop types its process id.
pid_t AskWhichDoor(const std::vector<RunningDoor>& doors) {
  // Only reached with more than one door, so front() has an element.
  std::printf("%zu doors run on node %d:\n", doors.size(), doors.front().node);
  for (const RunningDoor& door : doors)
    std::printf("  %s\n", DoorLine(door).c_str());
  // With no terminal to answer, 0 comes back after the list: the caller then keeps every door and
  // tells the sysop to pick.
  if (::isatty(STDIN_FILENO) == 0) return 0;
  std::printf("Which one? Its process id (Enter: none): ");
  std::fflush(stdout);
  char answer[32] = {};
  if (std::fgets(answer, sizeof answer, stdin) == nullptr) return 0;
  char* end = nullptr;
  const long pid = std::strtol(answer, &end, 10);
  // strtol skips leading blanks and stops at the first non-digit: "1234\n" gives 1234, "12ab"
  // gives 12, and an empty, non-numeric or non-positive answer gives 0.
  return end != answer && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

// The door's socket: the one of `pid` on the node (0: the only one, or the one the sysop
// picks); empty, with the reason said, when there is none.
std::string SocketOfDoor(const std::string& folder, int node, pid_t pid) {
  std::vector<RunningDoor> doors = RunningDoors(folder, node);
  if (pid == 0 && doors.size() > 1) pid = AskWhichDoor(doors);
  // A pid of 0 keeps every door, so several doors with no pick stay several and reach the last
  // message.
  std::erase_if(doors, [pid](const RunningDoor& door) { return pid != 0 && door.pid != pid; });
  if (doors.size() == 1) return doors.front().path;
  if (doors.empty() && pid != 0) {
    std::fprintf(stderr, "gatepost-sysop: no door with process id %d runs on node %d\n",
                 static_cast<int>(pid), node);
  } else if (doors.empty()) {
    std::fprintf(stderr, "gatepost-sysop: no door runs on node %d\n", node);
  } else {
    std::fprintf(stderr, "gatepost-sysop: pick one: gatepost-sysop %d.PID\n", node);
  }
  return std::string();
}

// Partial writes go on with the rest; an error other than EINTR, or a zero write, drops the rest
// silently.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The sysop's shell runs on the terminal the door lent: this terminal is its screen and
// keyboard until the shell ends (the door then sends its screen again).
void RunLentShell(int terminal) {
  if (terminal < 0) return;
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) ::ioctl(terminal, TIOCSWINSZ, &size);
  // Resets attributes and the scroll region, turns wrapping and the cursor back on and clears the
  // screen, so the shell does not inherit the door's drawing modes.
  WriteAll(STDOUT_FILENO, "\x1b[0m\x1b[r\x1b[?7h\x1b[?25h\x1b[H\x1b[2J");
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal, POLLIN, 0}};
  char bytes[4096];
  while (!SignalCame()) {
    // An interrupted poll goes round again so SignalCame is checked before the next wait.
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents != 0) {
      const ssize_t got = ::read(terminal, bytes, sizeof bytes);
      if (got <= 0) break;  // the shell has ended
      WriteAll(STDOUT_FILENO, std::string_view(bytes, static_cast<std::size_t>(got)));
    }
    if (fds[0].revents != 0) {
      const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (got <= 0) break;
      WriteAll(terminal, std::string_view(bytes, static_cast<std::size_t>(got)));
    }
  }
  ::close(terminal);
}

// The door's drawing until the sysop detaches or the door goes; `said` holds a refusal.
Ending Show(DoorConnection& door, bool utf8, std::string& said) {
  AttachedTerminal terminal;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {door.fd(), POLLIN, 0}};
  // The screen may have come along with the door's first answer.
  bool open = true;
  // Frames already taken in, such as any that came with the first answer, are drawn before the
  // next poll.
  for (;;) {
    SeatFrame frame;
    while (door.Take(frame)) {
      if (frame.type == SeatMessage::kOutput) {
        WriteAll(STDOUT_FILENO, utf8 ? frame.payload : Utf8GlyphsToStandIns(frame.payload));
      } else if (frame.type == SeatMessage::kRefused) {
        said = frame.payload;
        return Ending::kRefused;
      } else if (frame.type == SeatMessage::kShell) {
        RunLentShell(door.TakePassedFd());
      }
    }
    // Checked after the drain, so the last output of a door that closed is still drawn before the
    // call counts as ended.
    if (!open || door.Broken()) return Ending::kCallEnded;
    if (SignalCame()) return Ending::kDetached;
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return Ending::kDetached;
    }
    if (fds[1].revents != 0) open = door.ReadNow();
    if (fds[0].revents != 0) {
      char keys[256];
      const ssize_t got = ::read(STDIN_FILENO, keys, sizeof keys);
      if (got <= 0) return Ending::kDetached;
      std::string_view typed(keys, static_cast<std::size_t>(got));
      const std::size_t detach = typed.find(kDetachKey);
      // A detach key as the first byte sends nothing; with none, npos makes substr the whole read.
      // A failed send means the door is gone.
      if (detach != 0 && !door.Send(SeatMessage::kKeys, typed.substr(0, detach))) {
        return Ending::kCallEnded;
      }
      if (detach != std::string_view::npos) return Ending::kDetached;
    }
  }
}

}  // namespace

int AttachToNode(const std::string& folder, int node, pid_t pid) {
  int columns = 0;
  int rows = 0;
  if (!TerminalSize(columns, rows)) {
    std::fprintf(stderr, "gatepost-sysop: attaching needs a terminal\n");
    return 1;
  }
  if (columns < 80 || rows < 25) {
    std::fprintf(stderr, "gatepost-sysop: needs a terminal of at least 80x25; this one is %dx%d\n",
                 columns, rows);
    return 1;
  }
  // A refused folder that exists is reported as it stands; one that does not exist means no door
  // has made it, so the sysop hears that none runs.
  const std::string refused = CheckRunFolder(folder, ::geteuid());
  if (!refused.empty() && ::access(folder.c_str(), F_OK) == 0) {
    std::fprintf(stderr, "gatepost-sysop: %s\n", refused.c_str());
    return 1;
  }
  if (!refused.empty()) {
    std::fprintf(stderr, "gatepost-sysop: no door runs on node %d\n", node);
    return 1;
  }
  const std::string path = SocketOfDoor(folder, node, pid);
  if (path.empty()) return 1;
  DoorConnection door(path, kHelloAttach);
  SeatFrame frame;
  if (door.fd() < 0 || !door.Next(frame, kAnswerMs)) {
    std::fprintf(stderr, "gatepost-sysop: the door of node %d does not answer\n", node);
    return 1;
  }
  if (frame.type == SeatMessage::kRefused) {
    std::fprintf(stderr, "gatepost-sysop: %s\n", frame.payload.c_str());
    return 1;
  }
  const bool utf8 = TerminalIsUtf8();
  std::string said;
  const Ending ending = Show(door, utf8, said);
  // Detaching and an ended call both exit 0; only a refusal falls through to 1.
  switch (ending) {
    case Ending::kDetached:
      std::printf("Detached from node %d; the call goes on.\n", node);
      return 0;
    case Ending::kCallEnded:
      std::printf("The call on node %d has ended.\n", node);
      return 0;
    case Ending::kRefused:
      break;
  }
  std::fprintf(stderr, "gatepost-sysop: %s\n", said.c_str());
  return 1;
}

}  // namespace gatepost::sysop
