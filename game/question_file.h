// QUESTIONS.TXT: the question sets as a text file the sysop edits. The file documents its own
// format at its top; ParseQuestionFile reads it into the sets the game asks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "question_sets.h"

namespace lagoon {

// What is wrong with a question file, and on which line (1-based).
struct QuestionFileFault {
  int Line = 0;
  std::string What;
};

// The sets 1, 2 and 3 of a question file, in that order. Throws QuestionFileFault.
std::vector<QuestionSet> ParseQuestionFile(std::string_view bytes);

// The questions shipped with the game, built in: the ones asked when QUESTIONS.TXT is missing.
std::string_view ShippedQuestionFile();

}  // namespace lagoon
