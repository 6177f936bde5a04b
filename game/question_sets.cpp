#include "question_sets.h"

#include <cctype>

#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/show_file.h>

namespace lagoon {

namespace {

using gatepost::Display;

void ShowFeedback(const FeedbackLine& line) {
  Display(line.Text, line.Colour, 0, 0, 0, line.Row, line.Centred ? 0 : line.Column, 0,
          line.Centred ? 1 : 0);
}

bool IsRightAnswer(const std::string& answer, char letter) {
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return answer == std::string(1, upper) || answer == std::string(1, lower);
}

}  // namespace

void PlayQuestionSet(int number) {
  gatepost::Guarded(gatepost::TrapGroup::Game, [&] {
    for (const QuestionSet& set : QuestionSets()) {
      if (set.Number != number) continue;
      gatepost::ShowFile(set.ScreenFile, 0, 0);
      gatepost::Delay(1);
      gatepost::ClearScreen(0);
      for (const Question& question : set.Questions)
        AskQuestion(question);
    }
  });
}

void AskQuestion(const Question& question) {
  gatepost::Guarded(gatepost::TrapGroup::Game, [&] {
    Display(question.Text, 15, 0, 0, 0, 9, 0, 0, 1);
    for (std::size_t i = 0; i < question.Options.size(); ++i) {
      Display(question.Options[i], 15, 0, 0, 0, 11 + static_cast<int>(i), question.OptionColumn);
    }
    Display(question.Prompt, 15, 0, 0, 0, 16, question.PromptColumn);
    gatepost::GetInput(1, kAnswerTimeout, 0, 0);
    if (IsRightAnswer(gatepost::Door.InputText, question.Answer)) {
      ShowFeedback(question.Right);
    } else {
      for (const FeedbackLine& line : question.Wrong)
        ShowFeedback(line);
    }
    gatepost::Delay(2);
    gatepost::ClearScreen(0);
  });
}

}  // namespace lagoon
