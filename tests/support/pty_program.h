// Runs the built program as a board would, with its standard input and output on a
// pseudo-terminal (80x25 unless asked otherwise), and reads what it shows through a Screen.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/screen.h"

namespace gatepost::testing {

struct ProgramOptions {
  std::vector<std::string> args;  // after the program's name
  std::string folder;             // the current folder of the program
  std::vector<std::string> env;   // NAME=value added to the environment
  // The pty carries the caller (STDIO): its bytes are CP437, not UTF-8.
  bool callerOnTerminal = false;
  // The caller's terminal on the pty speaks UTF-8, and answers what the door asks of it (the
  // cursor position) as its screen stands.
  bool utf8Caller = false;
  bool callerAnswers = false;
  // The terminal's size.
  unsigned short columns = 80;
  unsigned short rows = 25;
  // Standard input is /dev/null (output stays on the terminal), as some boards start a door.
  bool stdinFromDevNull = false;
};

class PtyProgram {
 public:
  explicit PtyProgram(const ProgramOptions& options, const std::string& binary = LAGOON_BINARY);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Keys typed on the terminal.
  void Type(std::string_view bytes);
  // Reads the terminal for up to ms milliseconds.
  void Pump(int ms);
  // Reads until the screen shows the text; false on time-out.
  bool WaitFor(std::string_view text, int timeoutMs = 10000);
  // Waits for the program to end: its exit code, 128 + signal when killed, -1 on time-out.
  int WaitExit(int timeoutMs = 10000);
  // Closes the terminal's far side, as a caller hanging up.
  void HangUp();
  // Turns the terminal's signal keys (Ctrl-C, Ctrl-\, Ctrl-Z) on, as on a line the program
  // has not made raw: what is typed then raises the signals.
  void TurnSignalKeysOn();
  // Whether the program has its handler for the signal installed.
  bool Catches(int signal) const;
  bool Running();

  Screen& screen() { return screen_; }
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }

 private:
  bool ReadOnce(int ms);

  Screen screen_;
  std::string output_;
  bool cp437_;
  bool answers_;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  bool exited_ = false;
};

// A fresh temporary folder (removed with the object), with the game's screen files and
// QUESTIONS.TXT copied in when asked.
// The caller's terminal answers the door's cursor-position request; false when none came
// within 10 seconds.
bool AnswerPositionRequest(PtyProgram& program);

class TempFolder {
 public:
  explicit TempFolder(bool withScreenFiles = false);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace gatepost::testing
