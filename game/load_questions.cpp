#include "game/load_questions.h"

#include <string>

#include "door/door_exit.h"
#include "door/error_trap.h"
#include "door/files.h"
#include "door/lowlevel/delay.h"
#include "door/lowlevel/local_console.h"
#include "door/runtime_error.h"
#include "game/game_files.h"
#include "game/game_log.h"
#include "game/question_file.h"
#include "game/question_sets.h"
#include "io/display.h"

namespace lagoon {

namespace {

// The run-time error a wrong line of the file is logged as.
constexpr int kSyntaxError = 2;

[[noreturn]] void EndForBrokenFile(int number, const std::string& cause) {
  gatepost::LocalConsole& console = gatepost::Console();
  console.SetColor(12, 0);
  console.Bell();
  console.NewLine();
  console.Write(cause);
  console.NewLine();
  console.SetColor(15, 0);
  LogGameFault(number, cause);
  gatepost::Display("LAGOON QUIZ cannot start today: its questions need the sysop's care.", 12, 0,
                    0, 0, 12, 0, 1, 1);
  gatepost::Delay(3);
  gatepost::DoorExit("Y");
}

}  // namespace

void LoadQuestions() {
  std::string bytes;
  try {
    bytes = gatepost::ReadWholeFile(QuestionFilePath());
  } catch (const gatepost::RuntimeError& error) {
    if (error.Number == gatepost::kFileNotFound) {
      UseQuestionSets(BuiltInQuestionSets());
      return;
    }
    EndForBrokenFile(error.Number, std::string(kQuestionFileName) +
                                       " cannot be read: " + gatepost::ErrorMessage(error.Number));
  }
  try {
    UseQuestionSets(ParseQuestionFile(bytes));
  } catch (const QuestionFileFault& fault) {
    EndForBrokenFile(kSyntaxError, std::string(kQuestionFileName) + " line " +
                                       std::to_string(fault.Line) + ": " + fault.What);
  }
}

}  // namespace lagoon
