#include "door/command_line.h"

namespace gatepost {

namespace {

std::vector<std::string> arguments;

}  // namespace

void SetCommandLine(const std::vector<std::string>& args) { arguments = args; }

const std::vector<std::string>& CommandArgs() { return arguments; }

std::string CommandTail() {
  std::string tail;
  for (const std::string& arg : arguments) {
    if (!tail.empty()) tail += ' ';
    tail += arg;
  }
  return tail;
}

}  // namespace gatepost
