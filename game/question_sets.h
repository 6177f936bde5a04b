// The question sets: each set is a screen file and a list of multiple-choice questions, kept
// as data (QUESTIONS.TXT, or the built-in copy of it). A set is asked from its first question
// to its last, and ends with the caller's score.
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

// The start of a choice's line before its wording: "(", a marker, the letter, the marker, ") ".
inline constexpr std::size_t kChoiceLead = 6;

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

// Seconds a caller has for each answer, unless the question file says otherwise.
inline constexpr long kAnswerTimeout = 165;

struct QuestionSet {
  int Number = 0;  // the menu choice that starts it
  std::string ScreenFile;
  std::vector<Question> Questions;  // in the file's order
  int Ask = 0;                      // the questions a call asks, drawn from them; 0: all
  bool Shuffled = false;            // a new order each call
  bool ShuffledChoices = false;     // and each question's choices in a new order
  long AnswerSeconds = kAnswerTimeout;
};

// The sets the game asks, numbered 1, 2 and 3 in that order: the built-in ones until others
// are put in their place, as sets or as the text of a question file already found sound.
const std::vector<QuestionSet>& QuestionSets();
void UseQuestionSets(std::vector<QuestionSet> sets);
void UseQuestionFile(std::string bytes);
// Back to the built-in sets, read from the program only when first asked.
void UseBuiltInQuestionSets();
// The questions shipped with the game.
const std::vector<QuestionSet>& BuiltInQuestionSets();

// Shows the set's screen file, asks the questions drawn for this call, then shows and keeps
// the score. A set the caller leaves early shows the score so far and is not kept.
void PlayQuestionSet(int number);

enum class Verdict { Right, Wrong, Left };

// Asks one question and waits up to `seconds` for A to D, which it leaves in InputText ("-1"
// when the time runs out), and shows the feedback; other keys do nothing. Q asks whether to
// leave the set: Left when the caller says Y, and then no feedback is shown.
Verdict AskQuestion(const Question& question, long seconds = kAnswerTimeout);

}  // namespace lagoon
