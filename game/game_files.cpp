#include "game/game_files.h"

#include <cstdlib>

#include "door/command_line.h"
#include "door/text.h"

namespace lagoon {

std::string QuestionFilePath() {
  return kQuestionFileName;
}

std::string DataFolder() {
  const char* named = std::getenv("GATEPOST_DATA");
  if (named != nullptr && *named != '\0') return named;
  // A local start reads no configuration file.
  const auto& args = gatepost::CommandArgs();
  if (args.empty() || gatepost::CommandTailHasLocal()) return ".";
  const std::string configuration = gatepost::Trim(args[0]);
  const std::size_t slash = configuration.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : configuration.substr(0, slash);
}

std::string DataFilePath(const std::string& name) {
  std::string folder = DataFolder();
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

}  // namespace lagoon
