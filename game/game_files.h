// Where the game's own files are. QUESTIONS.TXT lies beside the screen files; the scores and
// the bulletins lie in one folder that every node of the board writes to.
#pragma once

#include <string>

namespace lagoon {

inline constexpr const char* kQuestionFileName = "QUESTIONS.TXT";
inline constexpr const char* kScoresFileName = "LAGOON.SCO";
inline constexpr const char* kAnsiBulletinName = "LAGOON.ANS";
inline constexpr const char* kPlainBulletinName = "LAGOON.ASC";

// The path QUESTIONS.TXT is read from: found as the screen files are.
std::string QuestionFilePath();

// The folder of the scores and the bulletins, the toolkit's folder of shared files: the one
// GATEPOST_DATA names, else the folder of the configuration file, else the current folder.
std::string DataFolder();
// A file of that folder.
std::string DataFilePath(const std::string& name);

}  // namespace lagoon
