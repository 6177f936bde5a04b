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

namespace gatepost {

bool CommandTailHasLocal() {
  for (const std::string& arg : CommandArgs()) {
    std::size_t start = 0;
    while (start <= arg.size()) {
      std::size_t blank = arg.find(' ', start);
      std::string word = arg.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
      std::string upper;
      for (char c : word) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      if (upper == "LOCAL") return true;
      if (blank == std::string::npos) break;
      start = blank + 1;
    }
  }
  return false;
}

}  // namespace gatepost
