// The question sets: each set is a screen file and a list of multiple-choice questions, kept
// as data. Nothing is scored; a set is simply asked from its first question to its last.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lagoon {

// One line of feedback after an answer, in the colour-code markup.
struct FeedbackLine {
  std::string Text;
  int Colour = 15;
  int Row = 16;
  bool Centred = true;
  int Column = 0;  // used when not centred
};

struct Question {
  std::string Text;                    // centred on row 9
  std::array<std::string, 4> Options;  // "(", the marked letter, ") " and the wording; rows 11..14
  char Answer = 'A';                   // the right option's letter, upper case
  int OptionColumn = 30;
  std::string Prompt;  // "Take a Guess! " or "Take a guess! " on row 16
  int PromptColumn = 30;
  FeedbackLine Right;
  std::vector<FeedbackLine> Wrong;  // one to three lines
};

struct QuestionSet {
  int Number = 0;  // the menu choice that starts it
  std::string ScreenFile;
  std::vector<Question> Questions;
};

// Seconds a caller has for each answer.
inline constexpr long kAnswerTimeout = 165;

// The three sets, numbered 1, 2 and 3 in that order.
const std::vector<QuestionSet>& QuestionSets();

// Shows the set's screen file, then asks its questions in order.
void PlayQuestionSet(int number);

// Asks one question, reads the one-key answer into InputText and shows the feedback.
void AskQuestion(const Question& question);

}  // namespace lagoon
