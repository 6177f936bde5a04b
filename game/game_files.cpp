/*
 * Maps the game's file names onto the toolkit's data-file folders.
 */
#include "game_files.h"

#include <gatepost/data_files.h>

namespace lagoon {

std::string QuestionFilePath() {
  return gatepost::FindDataFile(kQuestionFileName);
}

std::string DataFolder() {
  return gatepost::SharedDataFolder();
}

std::string DataFilePath(const std::string& name) {
  std::string folder = DataFolder();
  // The slash is added only when missing, so "d" and "d/" both give "d/LAGOON.SCO".
  if (folder.back() != '/') folder += '/';
  return folder + name;
}

}  // namespace lagoon
