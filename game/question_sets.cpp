#include "question_sets.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/show_file.h>
#include <gatepost/time_of_day.h>

#include "question_draw.h"
#include "question_file.h"
#include "scores_file.h"

namespace lagoon {

namespace {

using gatepost::Display;
using gatepost::Door;

// Seconds the score stays on the screen.
constexpr int kScorePause = 3;
constexpr int kPromptRow = 16;
// Below the feedback's rows: what the keys do, and the question whether to leave.
constexpr int kKeysRow = 20;
constexpr std::int32_t kSecondsPerDay = 24 * 60 * 60;

// The sets put in place whole; else the board's file, kept as its text (smaller than the
// questions read from it) and read again for each set played; else the built-in ones.
std::optional<std::vector<QuestionSet>> setsInUse;
std::optional<std::string> fileInUse;
std::optional<std::vector<QuestionSet>> fileSets;

std::string_view QuestionText() {
  return fileInUse ? std::string_view(*fileInUse) : ShippedQuestionFile();
}

void ShowFeedback(const FeedbackLine& line) {
  Display(line.Text, line.Colour, 0, 0, 0, line.Row, line.Centred ? 0 : line.Column, 0,
          line.Centred ? 1 : 0);
}

void PlaceCursor(int row, int col) {
  Display(std::string(), 15, 0, 0, 0, row, col);
}

void ShowKeys() {
  gatepost::ClrEol(kKeysRow, 1, 0);
  Display("Answer with }A}, }B}, }C} or }D}   -   }Q} leaves the set", 7, 0, 0, 0, kKeysRow, 0, 0,
          1);
}

// The clock runs on across midnight.
long SecondsSince(std::int32_t start) {
  const std::int32_t elapsed = gatepost::SecondsNow() - start;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

// The next of `keys` (upper case) typed before `seconds` from `start` are over; 0 when they
// are. Any other key is passed over unseen.
char ReadKeyAmong(std::string_view keys, std::int32_t start, long seconds) {
  const long left = seconds - SecondsSince(start);
  if (left > 0) {
    gatepost::GetKeyAmong(keys, left, 0, 0);
    const std::string& typed = Door.InputText;
    if (typed.size() == 1) {
      return static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
    }
  }
  Door.InputText = "-1";
  return 0;
}

// True when the caller answers Y; N, or the question's time running out, goes on with it.
bool LeaveConfirmed(std::int32_t start, long seconds) {
  gatepost::ClrEol(kKeysRow, 1, 0);
  Display("Leave this set? (Y/N) ", 14, 0, 0, 0, kKeysRow, 0, 0, 1);
  return ReadKeyAmong("YN", start, seconds) == 'Y';
}

void ShowScore(int right, int asked) {
  Display(
      "You answered @" + std::to_string(right) + "@ of @" + std::to_string(asked) + "@ correctly.",
      15, 0, 0, 0, 12, 0, 0, 1);
}

void EndWithScore() {
  gatepost::Delay(kScorePause);
  gatepost::ClearScreen(0);
  // Keys typed while the score stood would otherwise choose at the menu.
  gatepost::DropTypeAhead();
}

}  // namespace

const std::vector<QuestionSet>& BuiltInQuestionSets() {
  static const std::vector<QuestionSet> kSets = ParseQuestionFile(ShippedQuestionFile());
  return kSets;
}

const std::vector<QuestionSet>& QuestionSets() {
  if (setsInUse) return *setsInUse;
  if (!fileInUse) return BuiltInQuestionSets();
  if (!fileSets) fileSets = ParseQuestionFile(*fileInUse);
  return *fileSets;
}

void UseQuestionSets(std::vector<QuestionSet> sets) {
  UseBuiltInQuestionSets();
  setsInUse = std::move(sets);
}

void UseQuestionFile(std::string bytes) {
  UseBuiltInQuestionSets();
  fileInUse = std::move(bytes);
}

void UseBuiltInQuestionSets() {
  setsInUse.reset();
  fileInUse.reset();
  fileSets.reset();
}

void PlayQuestionSet(int number) {
  gatepost::Guarded(gatepost::TrapGroup::Game, [&] {
    // Read for the set played only: a door waiting at the menu keeps no questions.
    std::vector<QuestionSet> read;
    if (!setsInUse) read = ParseQuestionFile(QuestionText());
    for (const QuestionSet& set : setsInUse ? *setsInUse : read) {
      if (set.Number != number) continue;
      gatepost::ShowFile(set.ScreenFile, 0, 0);
      gatepost::Delay(1);
      gatepost::ClearScreen(0);
      int right = 0;
      int asked = 0;
      bool left = false;
      for (const Question& question : DrawQuestions(set, QuestionDraw())) {
        const Verdict verdict = AskQuestion(question, set.AnswerSeconds);
        left = verdict == Verdict::Left;
        if (left) break;
        ++asked;
        if (verdict == Verdict::Right) ++right;
      }
      ShowScore(right, asked);
      if (!left) RecordFinishedSet(set.Number, right, asked);
      EndWithScore();
    }
  });
}

Verdict AskQuestion(const Question& question, long seconds) {
  Verdict verdict = Verdict::Wrong;
  gatepost::Guarded(gatepost::TrapGroup::Game, [&] {
    // Keys typed during the last verdict are not answers to this question.
    gatepost::DropTypeAhead();
    Display(question.Text, 15, 0, 0, 0, 9, 0, 0, 1);
    for (std::size_t i = 0; i < question.Options.size(); ++i) {
      Display(question.Options[i], 15, 0, 0, 0, 11 + static_cast<int>(i), question.OptionColumn);
    }
    Display(question.Prompt, 15, 0, 0, 0, kPromptRow, question.PromptColumn);
    const int answerColumn = Door.CursorCol;
    const std::int32_t start = gatepost::SecondsNow();
    char key = 0;
    do {
      ShowKeys();
      PlaceCursor(kPromptRow, answerColumn);
      key = ReadKeyAmong("ABCDQ", start, seconds);
    } while (key == 'Q' && !LeaveConfirmed(start, seconds));
    gatepost::ClrEol(kKeysRow, 1, 0);
    if (key == 'Q') {
      verdict = Verdict::Left;
      gatepost::ClearScreen(0);
      return;
    }
    verdict = key == question.Answer ? Verdict::Right : Verdict::Wrong;
    if (verdict == Verdict::Right) {
      ShowFeedback(question.Right);
    } else {
      for (const FeedbackLine& line : question.Wrong)
        ShowFeedback(line);
    }
    gatepost::Delay(2);
    gatepost::ClearScreen(0);
  });
  return verdict;
}

}  // namespace lagoon
