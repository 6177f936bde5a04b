/*
 * Keeps the program name and argument list in file-level state that start-up sets, and answers
 * queries on that state: the tail joined by blanks, whether LOCAL appears as a whole word, and the
 * rest of a word that starts with a given key. The queries see an empty list until SetCommandLine
 * has run.
 */
#include "door/command_line.h"

#include <gatepost/text.h>

namespace gatepost {

namespace {

std::vector<std::string> arguments;
std::string programName;

}  // namespace

void SetProgramName(std::string_view argument0) {
  const std::size_t slash = argument0.rfind('/');
  // Keeps what follows the last slash, so "/usr/bin/lagoon" gives "lagoon"; a name without a slash
  // is kept whole, and one ending in a slash gives an empty name.
  programName = slash == std::string_view::npos ? argument0 : argument0.substr(slash + 1);
}

const std::string& ProgramName() {
  return programName;
}

void SetCommandLine(const std::vector<std::string>& args) {
  arguments = args;
}

const std::vector<std::string>& CommandArgs() {
  return arguments;
}

std::string CommandTail() {
  std::string tail;
  for (const std::string& arg : arguments) {
    if (!tail.empty()) tail += ' ';
    tail += arg;
  }
  return tail;
}

std::optional<std::string> CommandWordValue(std::string_view key) {
  // The search starts at 1 because argument 0 is the configuration path, so a path that happens to
  // begin with the key is never taken for the word. Both sides are upper-cased, so
  // "dropfile:/bbs/DOOR.SYS" with key "DROPFILE:" gives "/bbs/DOOR.SYS" with its case kept.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (UpperCase(Left(arguments[i], key.size())) == UpperCase(key)) {
      return arguments[i].substr(key.size());
    }
  }
  return std::nullopt;
}

bool CommandTailHasLocal() {
  const std::string tail = UpperCase(CommandTail());
  std::size_t start = 0;
  // Each blank-separated word is compared whole against "LOCAL", so "LOCALX" and "/usr/local"
  // fail. Two blanks in a row make an empty word, which simply does not match.
  while (start < tail.size()) {
    std::size_t blank = tail.find(' ', start);
    std::size_t end = blank == std::string::npos ? tail.size() : blank;
    if (tail.compare(start, end - start, "LOCAL") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace gatepost
