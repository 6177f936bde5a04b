#include "game_files.h"

#include <cstdlib>

#include <gatepost/data_files.h>
#include <gatepost/text.h>

namespace lagoon {

namespace {

// The configuration file's path; empty for a local start, which reads none.
std::string configurationPath;

bool IsLocalWord(const std::string& arg) {
  std::string words = gatepost::UpperCase(arg) + " ";
  for (std::size_t blank = words.find(' '); blank != std::string::npos; blank = words.find(' ')) {
    if (words.substr(0, blank) == "LOCAL") return true;
    words.erase(0, blank + 1);
  }
  return false;
}

}  // namespace

void NoteCommandLine(const std::vector<std::string>& args) {
  configurationPath.clear();
  for (const std::string& arg : args) {
    if (IsLocalWord(arg)) return;
  }
  if (!args.empty()) configurationPath = gatepost::Trim(args[0]);
}

std::string QuestionFilePath() {
  return gatepost::FindDataFile(kQuestionFileName);
}

std::string DataFolder() {
  const char* named = std::getenv("GATEPOST_DATA");
  if (named != nullptr && *named != '\0') return named;
  const std::size_t slash = configurationPath.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : configurationPath.substr(0, slash);
}

std::string DataFilePath(const std::string& name) {
  std::string folder = DataFolder();
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

}  // namespace lagoon
