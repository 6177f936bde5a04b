#include "session/door_help.h"

#include <cstdio>
#include <utility>

#include <gatepost/program.h>

namespace gatepost {

namespace {

std::string usageText;
std::string versionText;
bool hasHelp = false;

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (!text.empty() && text.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

void SetDoorHelp(std::string usage, std::string version) {
  hasHelp = !usage.empty();
  usageText = std::move(usage);
  versionText = std::move(version);
}

const char* GatepostVersion() {
  return GATEPOST_VERSION;
}

bool DoorHasHelp() {
  return hasHelp;
}

bool AnswerHelpWords(const std::vector<std::string>& args) {
  if (args.size() == 1 && DoorHasHelp()) {
    if (args[0] == "--help" || args[0] == "-h") {
      Print(usageText);
      return true;
    }
    if (args[0] == "--version") {
      Print(versionText);
      return true;
    }
  }
  // A call is on: the texts are not asked for again, and a door keeps no copy of them.
  std::string().swap(usageText);
  std::string().swap(versionText);
  return false;
}

}  // namespace gatepost
