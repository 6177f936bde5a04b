// Where the game's own files are. QUESTIONS.TXT lies beside the screen files; the scores and
// the bulletins lie in one folder that every node of the board writes to.
#pragma once

#include <string>
#include <vector>

namespace lagoon {

inline constexpr const char* kQuestionFileName = "QUESTIONS.TXT";
inline constexpr const char* kScoresFileName = "LAGOON.SCO";
inline constexpr const char* kAnsiBulletinName = "LAGOON.ANS";
inline constexpr const char* kPlainBulletinName = "LAGOON.ASC";

// The door's arguments, as main got them (after the program's name): the configuration file's
// folder is the data folder's fallback.
void NoteCommandLine(const std::vector<std::string>& args);

// The path QUESTIONS.TXT is read from: found as the screen files are.
std::string QuestionFilePath();

// The folder of the scores and the bulletins: the one GATEPOST_DATA names, else the folder of
// the configuration file, else the current folder.
std::string DataFolder();
// A file of that folder.
std::string DataFilePath(const std::string& name);

}  // namespace lagoon
