#include "door/command_line.h"

#include <gatepost/text.h>

namespace gatepost {

namespace {

std::vector<std::string> arguments;

}  // namespace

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

bool CommandTailHasLocal() {
  const std::string tail = UpperCase(CommandTail());
  std::size_t start = 0;
  while (start < tail.size()) {
    std::size_t blank = tail.find(' ', start);
    std::size_t end = blank == std::string::npos ? tail.size() : blank;
    if (tail.compare(start, end - start, "LOCAL") == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace gatepost
