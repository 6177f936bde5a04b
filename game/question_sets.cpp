#include "question_sets.h"

#include <cctype>
#include <optional>
#include <utility>

#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/show_file.h>

#include "question_file.h"
#include "scores_file.h"

namespace lagoon {

namespace {

using gatepost::Display;

// Seconds the score stays on the screen.
constexpr int kScorePause = 3;

std::optional<std::vector<QuestionSet>> setsInUse;

void ShowFeedback(const FeedbackLine& line) {
  Display(line.Text, line.Colour, 0, 0, 0, line.Row, line.Centred ? 0 : line.Column, 0,
          line.Centred ? 1 : 0);
}

bool IsRightAnswer(const std::string& answer, char letter) {
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return answer == std::string(1, upper) || answer == std::string(1, lower);
}

void ShowScore(const QuestionSet& set, int right) {
  const int asked = static_cast<int>(set.Questions.size());
  Display(
      "You answered @" + std::to_string(right) + "@ of @" + std::to_string(asked) + "@ correctly.",
      15, 0, 0, 0, 12, 0, 0, 1);
  RecordFinishedSet(set.Number, right, asked);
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
  return setsInUse ? *setsInUse : BuiltInQuestionSets();
}

void UseQuestionSets(std::vector<QuestionSet> sets) {
  setsInUse = std::move(sets);
}

void UseBuiltInQuestionSets() {
  setsInUse.reset();
}

void PlayQuestionSet(int number) {
  gatepost::Guarded(gatepost::TrapGroup::Game, [&] {
    for (const QuestionSet& set : QuestionSets()) {
      if (set.Number != number) continue;
      gatepost::ShowFile(set.ScreenFile, 0, 0);
      gatepost::Delay(1);
      gatepost::ClearScreen(0);
      int right = 0;
      for (const Question& question : set.Questions) {
        if (AskQuestion(question)) ++right;
      }
      ShowScore(set, right);
    }
  });
}

bool AskQuestion(const Question& question) {
  bool right = false;
  gatepost::Guarded(gatepost::TrapGroup::Game, [&] {
    // Keys typed during the last verdict are not answers to this question.
    gatepost::DropTypeAhead();
    Display(question.Text, 15, 0, 0, 0, 9, 0, 0, 1);
    for (std::size_t i = 0; i < question.Options.size(); ++i) {
      Display(question.Options[i], 15, 0, 0, 0, 11 + static_cast<int>(i), question.OptionColumn);
    }
    Display(question.Prompt, 15, 0, 0, 0, 16, question.PromptColumn);
    gatepost::GetInput(1, kAnswerTimeout, 0, 0);
    right = IsRightAnswer(gatepost::Door.InputText, question.Answer);
    if (right) {
      ShowFeedback(question.Right);
    } else {
      for (const FeedbackLine& line : question.Wrong)
        ShowFeedback(line);
    }
    gatepost::Delay(2);
    gatepost::ClearScreen(0);
  });
  return right;
}

}  // namespace lagoon
