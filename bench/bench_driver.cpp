// Plays a board and a caller for the benchmark scripts: starts a door with its console on one
// pseudo-terminal and its caller on another (handed over as SOCKET:5), the way a board on
// Linux runs a door, and measures. It prints figures; it passes or fails nothing.
//
//   bench_driver startup FOLDER -- DOOR...        ms to the first byte and to the menu
//   bench_driver idle SECONDS FOLDER -- DOOR...   CPU and wake-ups at the menu
//   bench_driver echo KEYS FOLDER -- DOOR...      keystroke-to-echo latency and CPU per key in
//                                                 the sysop's chat (BENCH_ATTACH=1: with a
//                                                 terminal attached to the door's sysop socket,
//                                                 reading all it gets; with no console the chat
//                                                 is opened from that terminal)
//   bench_driver prompt KEYS FOLDER -- DOOR...    the same at a door's prompt that takes a line
//                                                 (bench/prompt_door.cpp)
//   bench_driver baseline KEYS -- PROGRAM...      the same for a program that only echoes
//   bench_driver late SECONDS FOLDER -- DOOR...   echo of a key typed at the menu after that
//                                                 many seconds of idleness
//   bench_driver call FOLDER -- DOOR...           a title, menu, help and quit call
//   bench_driver show FOLDER -- DOOR...           ms from the first byte of a file to its end
//   bench_driver plain -- PROGRAM...              the same for a program that only writes a file
//                                                 to its standard output
//   bench_driver doors COUNT SECONDS FOLDER -- DOOR...   many idle doors: PSS, RSS, CPU
//   bench_driver hangup FOLDER -- DOOR...         the caller's end of the line closed at the
//                                                 menu: ms until the door is gone
//   bench_driver hangup-baseline -- PROGRAM...    the same for a program that reads its line
//                                                 (standard input) to its end
//
// DOOR... is the door's program (and any wrapper before it, strace for one); the driver adds
// the configuration file LAGOON.CFG and SOCKET:5. BENCH_LINE=socket gives the caller a Unix
// stream socket instead of a pseudo-terminal (echo, prompt, baseline, show, plain and hangup);
// BENCH_CONSOLE=none starts the door with no terminal as its console, as boards start doors
// (standard input and output /dev/null).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "door/seat/run_folder.h"
#include "door/seat/seat_protocol.h"

namespace {

using Clock = std::chrono::steady_clock;

// Where the menu's prompt is drawn: row 20, column 8.
constexpr const char* kMenuPrompt = "\x1b[20;8f";
constexpr const char* kProbe = "\x1b[6n";
constexpr const char* kF10 = "\x1b[21~";
// What bench/prompt_door.cpp asks before each line.
constexpr const char* kPromptDoorAsks = "Type a line: ";

double MsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double EpochSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void Fail(const std::string& why) {
  std::fprintf(stderr, "bench_driver: %s\n", why.c_str());
  std::exit(1);
}

void WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;
    }
  }
}

int OpenPty(int& slave) {
  int master = -1;
  winsize size{25, 80, 0, 0};
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) Fail("openpty failed");
  fcntl(master, F_SETFD, FD_CLOEXEC);
  return master;
}

bool WantsSocket() {
  const char* line = std::getenv("BENCH_LINE");
  return line != nullptr && std::strcmp(line, "socket") == 0;
}

// The caller's end of the line and the program's: a pseudo-terminal, or a socket pair when
// BENCH_LINE=socket.
int OpenCallerLine(int& programEnd) {
  if (!WantsSocket()) return OpenPty(programEnd);
  int ends[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) Fail("socketpair failed");
  programEnd = ends[1];
  return ends[0];
}

// A program on a pseudo-terminal: the door with its console and its caller line, or a
// program with only the caller's terminal.
struct Program {
  pid_t pid = -1;
  int console = -1;   // master side of the console, -1 when none
  int caller = -1;    // master side of the caller's terminal
  int attached = -1;  // a terminal attached to the sysop socket, -1 when none
  std::string consoleOut;
  std::string callerOut;
  std::size_t probesAnswered = 0;
  std::size_t probeSeenTo = 0;
  Clock::time_point started;
  double firstCallerByteMs = -1;

  // Reads what is there for up to ms; answers each position request.
  void Pump(int ms) {
    pollfd fds[3] = {{caller, POLLIN, 0}, {console, POLLIN, 0}, {attached, POLLIN, 0}};
    nfds_t count = attached >= 0 ? 3 : console >= 0 ? 2 : 1;
    if (poll(fds, count, ms) <= 0) return;
    char bytes[65536];
    if (count == 3 && (fds[2].revents & POLLIN)) {
      ssize_t ignored = read(attached, bytes, sizeof bytes);
      (void)ignored;
    }
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(caller, bytes, sizeof bytes);
      if (n > 0) {
        if (firstCallerByteMs < 0) firstCallerByteMs = MsSince(started);
        callerOut.append(bytes, static_cast<std::size_t>(n));
      }
    }
    if (count == 2 && (fds[1].revents & POLLIN)) {
      ssize_t n = read(console, bytes, sizeof bytes);
      if (n > 0) consoleOut.append(bytes, static_cast<std::size_t>(n));
    }
    // A PC terminal's answers: the ANSI probe's blank leaves the cursor in column 2, the
    // UTF-8 probe's three bytes are three glyphs here.
    for (std::size_t at = callerOut.find(kProbe, probeSeenTo); at != std::string::npos;
         at = callerOut.find(kProbe, probeSeenTo)) {
      probeSeenTo = at + 1;
      WriteAll(caller, probesAnswered++ == 0 ? "\x1b[1;2R" : "\x1b[1;4R");
    }
    // What was looked through is not looked through again, as a terminal reads each byte once:
    // only a probe cut short at the end may still complete.
    const std::size_t probeLength = std::strlen(kProbe);
    if (callerOut.size() >= probeLength) {
      probeSeenTo = std::max(probeSeenTo, callerOut.size() - probeLength + 1);
    }
  }

  bool WaitForCaller(const std::string& text, std::size_t from, int timeoutMs) {
    auto start = Clock::now();
    while (callerOut.find(text, from) == std::string::npos) {
      if (MsSince(start) > timeoutMs) return false;
      Pump(50);
    }
    return true;
  }

  void Drain(int ms) {
    auto start = Clock::now();
    while (MsSince(start) < ms)
      Pump(static_cast<int>(std::max(1.0, ms - MsSince(start))));
  }

  void Stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
          pid = -1;
          break;
        }
        Drain(20);
      }
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    if (console >= 0) close(console);
    if (caller >= 0) close(caller);
    pid = -1;
    console = caller = -1;
  }

  // Waits for the program's end (reading its output meanwhile); false on time-out.
  bool WaitExit(int timeoutMs) {
    auto start = Clock::now();
    while (MsSince(start) < timeoutMs) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return true;
      }
      Pump(20);
    }
    return false;
  }
};

void Exec(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// The door: console on its controlling terminal, caller on descriptor 5.
std::unique_ptr<Program> StartDoor(const std::string& folder, std::vector<std::string> command) {
  auto program = std::make_unique<Program>();
  int consoleSlave = -1;
  int callerSlave = -1;
  const char* console = std::getenv("BENCH_CONSOLE");
  if (console == nullptr || std::strcmp(console, "none") != 0) {
    program->console = OpenPty(consoleSlave);
  } else {
    consoleSlave = open("/dev/null", O_RDWR | O_CLOEXEC);
  }
  program->caller = OpenCallerLine(callerSlave);
  command.push_back("LAGOON.CFG");
  command.push_back("SOCKET:5");
  // More words for the door's command tail (UTF8, say).
  if (const char* tail = std::getenv("BENCH_TAIL")) command.push_back(tail);
  program->started = Clock::now();
  program->pid = fork();
  if (program->pid == 0) {
    setsid();
    if (program->console >= 0) ioctl(consoleSlave, TIOCSCTTY, 0);
    dup2(consoleSlave, 0);
    dup2(consoleSlave, 1);
    dup2(consoleSlave, 2);
    dup2(callerSlave, 5);
    // dup2 onto itself keeps close-on-exec.
    fcntl(5, F_SETFD, 0);
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("GATEPOST_RUN_DIR", (folder + "/run").c_str(), 1);
    Exec(command);
  }
  close(consoleSlave);
  close(callerSlave);
  return program;
}

// A program with only the caller's line as its standard input and output: its terminal, or with
// `socket` a socket.
std::unique_ptr<Program> StartOnTerminal(const std::vector<std::string>& command,
                                         bool socket = false) {
  auto program = std::make_unique<Program>();
  int slave = -1;
  program->caller = socket ? OpenCallerLine(slave) : OpenPty(slave);
  program->started = Clock::now();
  program->pid = fork();
  if (program->pid == 0) {
    setsid();
    if (!socket) ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    Exec(command);
  }
  close(slave);
  return program;
}

// A program whose standard input and output are the caller's line, a pty (not its controlling
// terminal, as the door's caller line is not) or a socket.
std::unique_ptr<Program> StartOnLine(const std::vector<std::string>& command) {
  auto program = std::make_unique<Program>();
  int other = -1;
  program->caller = OpenCallerLine(other);
  program->started = Clock::now();
  program->pid = fork();
  if (program->pid == 0) {
    setsid();
    dup2(other, 0);
    dup2(other, 1);
    Exec(command);
  }
  close(other);
  return program;
}

// Closes the caller's end of the line and reaps the program: ms from the close to the process
// gone, and the close's wall-clock time in `closedAt` (for a trace). The console is read
// meanwhile, so the program never waits on it.
double MeasureHangUp(Program& program, double& closedAt) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, program.pid, 0));
  if (pidfd < 0) Fail("pidfd_open failed");
  int console = program.console;
  closedAt = EpochSeconds();
  const auto closed = Clock::now();
  close(program.caller);
  program.caller = -1;
  for (;;) {
    pollfd fds[2] = {{pidfd, POLLIN, 0}, {console, POLLIN, 0}};
    if (poll(fds, 2, 10000) <= 0) Fail("the program did not end after its line closed");
    if (fds[0].revents != 0) break;
    char bytes[65536];
    if ((fds[1].revents & POLLIN) == 0 || read(console, bytes, sizeof bytes) <= 0) console = -1;
  }
  if (waitpid(program.pid, nullptr, 0) != program.pid) Fail("waitpid failed");
  const double ms = MsSince(closed);
  program.pid = -1;
  close(pidfd);
  return ms;
}

// Milliseconds from the start to the menu (or to another text the door waits at).
double ReachMenu(Program& door, const char* menu = kMenuPrompt) {
  if (!door.WaitForCaller(menu, 0, 30000)) {
    Fail("the menu never came; the caller saw: " +
         door.callerOut.substr(door.callerOut.size() > 400 ? door.callerOut.size() - 400 : 0));
  }
  const double ms = MsSince(door.started);
  door.Drain(300);
  return ms;
}

struct CpuSample {
  long long cpuNs = 0;
  long long timeslices = 0;
};

CpuSample ReadCpu(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  CpuSample sample;
  long long waited = 0;
  in >> sample.cpuNs >> waited >> sample.timeslices;
  return sample;
}

long ReadKb(pid_t pid, const std::string& file, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + field.size());
  }
  return -1;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

// Attaches a terminal to the door (node 1 of the run folder in the board's folder), as
// gatepost-sysop does.
void Attach(Program& door, const std::string& folder) {
  door.attached = gatepost::ConnectSocket(folder + "/run/" + gatepost::NodeSocketName(1));
  if (door.attached < 0) Fail("cannot reach the door's sysop socket");
  WriteAll(door.attached,
           gatepost::EncodeSeatMessage(gatepost::SeatMessage::kHello,
                                       gatepost::SeatHelloPayload(gatepost::kHelloAttach)));
}

// Types keys one at a time and waits for each to come back. The program's CPU time counts
// over the typed keys and their echoes, not over the Enter that keeps lines short.
void MeasureEcho(Program& program, int keys) {
  std::vector<double> latencies;
  const double from = EpochSeconds();
  long long cpuNs = -ReadCpu(program.pid).cpuNs;
  for (int i = 0; i < keys; ++i) {
    const char key = static_cast<char>('a' + i % 26);
    const std::size_t seen = program.callerOut.size();
    const auto sent = Clock::now();
    WriteAll(program.caller, std::string(1, key));
    while (program.callerOut.find(key, seen) == std::string::npos) {
      if (MsSince(sent) > 5000) Fail("no echo");
      program.Pump(100);
    }
    latencies.push_back(MsSince(sent) * 1000.0);
    program.Drain(2);
    // Word wrap at the end of the line ends a chat line: keep lines short.
    if (i % 40 == 39) {
      cpuNs += ReadCpu(program.pid).cpuNs;
      WriteAll(program.caller, "\r");
      program.Drain(50);
      cpuNs -= ReadCpu(program.pid).cpuNs;
    }
  }
  cpuNs += ReadCpu(program.pid).cpuNs;
  const double to = EpochSeconds();
  std::printf(
      "keys %d min_us %.0f median_us %.0f p99_us %.0f from %.6f to %.6f cpu_us_per_key %.1f\n",
      keys, Percentile(latencies, 0), Percentile(latencies, 0.5), Percentile(latencies, 0.99), from,
      to, static_cast<double>(cpuNs) / 1000.0 / keys);
}

// Reads what the program shows from byte `from` on, answering each page's prompt at once, to
// its end and on until its last bytes have been read; prints the rate from the first byte to
// the last.
void MeasureShow(Program& program, std::size_t from) {
  Clock::time_point first{};
  Clock::time_point last{};
  std::size_t prompts = 0;
  std::size_t had = from;
  std::size_t promptsSeenTo = from;
  auto ended = Clock::time_point::max();
  while (program.pid > 0 || MsSince(ended) < 300) {
    if (program.pid > 0 && waitpid(program.pid, nullptr, WNOHANG) == program.pid) {
      program.pid = -1;
      ended = Clock::now();
    }
    program.Pump(20);
    if (program.callerOut.size() > had) {
      if (had == from) first = Clock::now();
      last = Clock::now();
      had = program.callerOut.size();
    }
    for (std::size_t at = program.callerOut.find("Continue", promptsSeenTo);
         at != std::string::npos; at = program.callerOut.find("Continue", promptsSeenTo)) {
      promptsSeenTo = at + 8;
      ++prompts;
      WriteAll(program.caller, "\r");
    }
    // A prompt cut in two by a read is found whole at the next one.
    promptsSeenTo = std::max(promptsSeenTo, had > 7 ? had - 7 : 0);
  }
  const double ms = std::chrono::duration<double, std::milli>(last - first).count();
  const double mb = static_cast<double>(had - from) / 1e6;
  std::printf("bytes %zu ms %.2f mb_per_s %.2f pages %zu\n", had - from, ms, mb / (ms / 1000.0),
              prompts);
  program.Stop();
}

std::vector<std::string> CommandAfterDashes(int argc, char** argv, int from) {
  std::vector<std::string> command;
  bool after = false;
  for (int i = from; i < argc; ++i) {
    if (after) command.push_back(argv[i]);
    if (std::strcmp(argv[i], "--") == 0) after = true;
  }
  if (command.empty()) Fail("no program after --");
  return command;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  if (argc < 3) Fail("usage: see the top of bench/bench_driver.cpp");
  const std::string what = argv[1];

  if (what == "startup") {
    auto door = StartDoor(argv[2], CommandAfterDashes(argc, argv, 3));
    const double menuMs = ReachMenu(*door);
    std::printf("first_byte_ms %.1f menu_ms %.1f\n", door->firstCallerByteMs, menuMs);
    door->Stop();
  } else if (what == "idle") {
    const int seconds = std::atoi(argv[2]);
    auto door = StartDoor(argv[3], CommandAfterDashes(argc, argv, 4));
    ReachMenu(*door);
    door->Drain(1000);
    const CpuSample before = ReadCpu(door->pid);
    door->Drain(seconds * 1000);
    const CpuSample after = ReadCpu(door->pid);
    std::printf("seconds %d cpu_us %.1f wakeups %lld\n", seconds,
                static_cast<double>(after.cpuNs - before.cpuNs) / 1000.0,
                after.timeslices - before.timeslices);
    door->Stop();
  } else if (what == "echo") {
    const int keys = std::atoi(argv[2]);
    auto door = StartDoor(argv[3], CommandAfterDashes(argc, argv, 4));
    ReachMenu(*door);
    const std::size_t seen = door->callerOut.size();
    // The sysop opens the chat from the console, or without one from the attached terminal.
    if (door->console >= 0) {
      WriteAll(door->console, kF10);
      if (!door->WaitForCaller("CHAT active", seen, 10000)) Fail("the chat never began");
      if (std::getenv("BENCH_ATTACH") != nullptr) Attach(*door, argv[3]);
    } else {
      if (std::getenv("BENCH_ATTACH") == nullptr)
        Fail("a chat without a console needs BENCH_ATTACH");
      Attach(*door, argv[3]);
      door->Drain(300);
      WriteAll(door->attached, gatepost::EncodeSeatMessage(gatepost::SeatMessage::kKeys, kF10));
      if (!door->WaitForCaller("CHAT active", seen, 10000)) Fail("the chat never began");
    }
    door->Drain(500);
    MeasureEcho(*door, keys);
    door->Stop();
  } else if (what == "prompt") {
    const int keys = std::atoi(argv[2]);
    auto door = StartDoor(argv[3], CommandAfterDashes(argc, argv, 4));
    ReachMenu(*door, kPromptDoorAsks);
    MeasureEcho(*door, keys);
    door->Stop();
  } else if (what == "baseline") {
    const int keys = std::atoi(argv[2]);
    auto program = StartOnTerminal(CommandAfterDashes(argc, argv, 3), WantsSocket());
    program->Drain(300);
    MeasureEcho(*program, keys);
    program->Stop();
  } else if (what == "late") {
    const int seconds = std::atoi(argv[2]);
    auto door = StartDoor(argv[3], CommandAfterDashes(argc, argv, 4));
    // The menu's wait began as its prompt went out: idle from there.
    const auto idleFrom =
        door->started + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double, std::milli>(ReachMenu(*door)));
    door->Drain(static_cast<int>(seconds * 1000.0 - MsSince(idleFrom)));
    const double idle = MsSince(idleFrom) / 1000.0;
    const std::size_t seen = door->callerOut.size();
    const auto sent = Clock::now();
    WriteAll(door->caller, "z");
    while (door->callerOut.find('z', seen) == std::string::npos) {
      if (MsSince(sent) > 10000) Fail("no echo");
      door->Pump(100);
    }
    std::printf("idle_s %.1f echo_us %.0f\n", idle, MsSince(sent) * 1000.0);
    door->Stop();
  } else if (what == "call") {
    auto door = StartDoor(argv[2], CommandAfterDashes(argc, argv, 3));
    ReachMenu(*door);
    std::size_t seen = door->callerOut.size();
    WriteAll(door->caller, "h");
    if (!door->WaitForCaller("ENTER", seen, 10000)) Fail("no help screen");
    door->Drain(200);
    seen = door->callerOut.size();
    WriteAll(door->caller, "\r");
    if (!door->WaitForCaller(kMenuPrompt, seen, 10000)) Fail("no menu after the help");
    door->Drain(200);
    WriteAll(door->caller, "q");
    if (!door->WaitExit(20000)) Fail("the door did not end");
    std::printf("keys 4\n");  // the position report, h, Enter, q
  } else if (what == "show") {
    auto door = StartDoor(argv[2], CommandAfterDashes(argc, argv, 3));
    // The file starts after the probe; pages wait for Enter, which the caller gives at once.
    if (!door->WaitForCaller(kProbe, 0, 10000)) Fail("no probe");
    MeasureShow(*door, door->callerOut.size());
  } else if (what == "plain") {
    auto program = StartOnTerminal(CommandAfterDashes(argc, argv, 2), WantsSocket());
    MeasureShow(*program, 0);
  } else if (what == "doors") {
    const int count = std::atoi(argv[2]);
    const int seconds = std::atoi(argv[3]);
    const std::string folder = argv[4];
    const std::vector<std::string> command = CommandAfterDashes(argc, argv, 5);
    std::vector<std::unique_ptr<Program>> doors;
    for (int i = 0; i < count; ++i)
      doors.push_back(StartDoor(folder, command));
    // All of them on their way at once; then each must have shown its menu.
    auto start = Clock::now();
    for (bool all = false; !all;) {
      if (MsSince(start) > 180000) Fail("not every door reached its menu");
      all = true;
      for (auto& door : doors) {
        door->Pump(0);
        all = all && door->callerOut.find(kMenuPrompt) != std::string::npos;
      }
      usleep(10000);
    }
    for (auto& door : doors)
      door->Drain(5);
    long pss = 0;
    long rss = 0;
    long long cpuBefore = 0;
    for (auto& door : doors) {
      pss += ReadKb(door->pid, "smaps_rollup", "Pss:");
      rss += ReadKb(door->pid, "smaps_rollup", "Rss:");
      cpuBefore += ReadCpu(door->pid).cpuNs;
    }
    start = Clock::now();
    while (MsSince(start) < seconds * 1000.0) {
      for (auto& door : doors)
        door->Pump(0);
      usleep(100000);
    }
    long long cpuAfter = 0;
    for (auto& door : doors)
      cpuAfter += ReadCpu(door->pid).cpuNs;
    std::printf("doors %d pss_kb %ld rss_kb %ld cpu_us_per_s %.1f\n", count, pss, rss,
                static_cast<double>(cpuAfter - cpuBefore) / 1000.0 / seconds);
    for (auto& door : doors)
      door->Stop();
  } else if (what == "hangup" || what == "hangup-baseline") {
    std::unique_ptr<Program> program;
    if (what == "hangup") {
      program = StartDoor(argv[2], CommandAfterDashes(argc, argv, 3));
      ReachMenu(*program);
    } else {
      program = StartOnLine(CommandAfterDashes(argc, argv, 2));
      program->Drain(100);
    }
    double closedAt = 0;
    const double ms = MeasureHangUp(*program, closedAt);
    std::printf("ms %.3f closed_at %.6f\n", ms, closedAt);
    program->Stop();
  } else {
    Fail("unknown measurement " + what);
  }
  return 0;
}
