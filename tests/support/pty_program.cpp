/*
 * Drives the door under test on a pseudo-terminal. The constructor starts it with forkpty, and
 * every read goes through ReadOnce, which keeps the raw bytes in output_ and feeds them to the
 * Screen as CP437 or UTF-8. When asked, ReadOnce also types the screen's replies back. Pump,
 * WaitFor, WaitExit and AnswerPositionRequest are loops over ReadOnce with a deadline, so the
 * program's output keeps draining while a test waits. TempFolder gives each run its own folder
 * under /tmp, removed with the object.
 */
#include "tests/support/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace gatepost::testing {

namespace {

// Uses the steady clock, so deadlines do not move when the wall clock is changed.
long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PtyProgram::PtyProgram(const ProgramOptions& options, const std::string& binary)
    : cp437_(options.callerOnTerminal && !options.utf8Caller), answers_(options.callerAnswers) {
  winsize size{};
  size.ws_row = options.rows;
  size.ws_col = options.columns;
  // The child gets the pty's far side as its standard input, output, error and controlling
  // terminal, while the parent keeps master_. Exit code 126 marks a failed setup step in the child
  // and 127 a failed exec; WaitExit reports either one.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    if (!options.folder.empty() && chdir(options.folder.c_str()) != 0) _exit(126);
    if (options.stdinFromDevNull) {
      const int nothing = open("/dev/null", O_RDONLY);
      if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0) _exit(126);
      close(nothing);
    }
    setenv("LANG", "C.UTF-8", 1);
    setenv("TERM", "xterm", 1);
    // putenv keeps the pointer it is given, so each entry is copied with strdup to outlive the
    // loop. These entries come after LANG and TERM, so they can override them.
    for (const std::string& entry : options.env)
      putenv(strdup(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(strdup(binary.c_str()));
    for (const std::string& arg : options.args)
      argv.push_back(strdup(arg.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProgram::Type(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && master_ >= 0) {
    ssize_t written = write(master_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
}

bool PtyProgram::ReadOnce(int ms) {
  if (master_ < 0) return false;
  pollfd readable{master_, POLLIN, 0};
  if (poll(&readable, 1, ms) <= 0) return false;
  char buffer[8192];
  ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) return false;
  std::string_view bytes(buffer, static_cast<std::size_t>(count));
  output_.append(bytes);
  if (cp437_) {
    screen_.FeedCp437(bytes);
  } else {
    screen_.Feed(bytes);
  }
  std::string replies = screen_.TakeReplies();
  // The screen's answers, such as a cursor-position report for ESC[6n, go back to the program only
  // when callerAnswers was set. Otherwise a test must answer itself, as AnswerPositionRequest
  // does.
  if (answers_) Type(replies);
  return true;
}

void PtyProgram::Pump(int ms) {
  long end = NowMs() + ms;
  // Keeps reading for the whole span even when bytes come early, and no single read waits longer
  // than the time left.
  for (long left = ms; left > 0; left = end - NowMs())
    ReadOnce(static_cast<int>(left));
}

bool PtyProgram::WaitFor(std::string_view text, int timeoutMs) {
  long end = NowMs() + timeoutMs;
  while (!screen_.Contains(text)) {
    long left = end - NowMs();
    if (left <= 0) return false;
    // Reads in slices of at most 100 ms so that an ended program is noticed. Once it has ended,
    // what it left in the pty is drained without waiting and the screen is checked one last time.
    if (!ReadOnce(static_cast<int>(left < 100 ? left : 100)) && !Running()) {
      while (ReadOnce(0)) {
      }
      return screen_.Contains(text);
    }
  }
  return true;
}

bool PtyProgram::Running() {
  if (exited_) return false;
  // Reaps the child at most once: exited_ prevents a second waitpid, and status_ keeps the status
  // for WaitExit.
  if (waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
  return !exited_;
}

int PtyProgram::WaitExit(int timeoutMs) {
  long end = NowMs() + timeoutMs;
  while (Running()) {
    if (NowMs() > end) return -1;
    ReadOnce(20);
  }
  while (ReadOnce(50)) {
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  // A program killed by a signal gives 128 plus the signal; for example SIGKILL (9) gives 137.
  if (WIFSIGNALED(status_)) return 128 + WTERMSIG(status_);
  return -1;
}

void PtyProgram::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtyProgram::TurnSignalKeysOn() {
  termios modes{};
  if (master_ < 0 || tcgetattr(master_, &modes) != 0) return;
  modes.c_lflag |= ISIG;
  tcsetattr(master_, TCSANOW, &modes);
}

bool PtyProgram::Catches(int signal) const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    // SigCgt is a hex mask with bit signal-1 set for each caught signal, so SIGINT (2) is bit 1.
    // When there is no such line, for example once the process is gone, the result is false.
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (signal - 1) & 1) != 0;
  }
  return false;
}

TempFolder::TempFolder(bool withScreenFiles) {
  char pattern[] = "/tmp/lagoon-e2e-XXXXXX";
  if (mkdtemp(pattern) != nullptr) path_ = pattern;
  if (withScreenFiles) {
    std::string copy = std::string("cp '") + LAGOON_SCREENS_DIR + "'/*.DAT '" + LAGOON_SCREENS_DIR +
                       "/QUESTIONS.TXT' '" + path_ + "'/ 2>/dev/null";
    if (system(copy.c_str()) != 0) path_ += "";
  }
}

TempFolder::~TempFolder() {
  std::string remove = "rm -rf '" + path_ + "'";
  if (system(remove.c_str()) != 0) path_.clear();
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::string full = path_ + "/" + name;
  std::ofstream out(full, std::ios::binary);
  out << bytes;
  return full;
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool AnswerPositionRequest(PtyProgram& program) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (program.output().find("\x1b[6n") == std::string::npos) {
    if (std::chrono::steady_clock::now() > end || !program.Running()) return false;
    program.Pump(20);
  }
  program.Type("\x1b[1;1R");
  return true;
}

}  // namespace gatepost::testing
