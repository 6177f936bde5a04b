#include "load_questions.h"

#include <string>
#include <utility>

#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "game_files.h"
#include "game_log.h"
#include "plain_files.h"
#include "question_file.h"
#include "question_sets.h"

namespace lagoon {

namespace {

// The run-time error a wrong line of the file is logged as.
constexpr int kSyntaxError = 2;

// The cause goes to both screens: the sysop reads it at the console, and a caller who tells
// the sysop can say what it was.
[[noreturn]] void EndForBrokenFile(int number, const std::string& cause) {
  LogGameFault(number, cause);
  gatepost::Display("LAGOON QUIZ cannot start today: its questions need the sysop's care.", 12, 0,
                    0, 1, 10, 0, 0, 1);
  gatepost::Door.RawText = 1;
  gatepost::Display(gatepost::Left(cause, 80), 15, 0, 0, 0, 12, 0, 1, 1);
  gatepost::Delay(3);
  gatepost::DoorExit("Y");
}

// What the cause says after the path, in brackets: the path is known to the sysop, and the
// line must fit the screen.
std::string Reason(const gatepost::RuntimeError& error, const std::string& path) {
  const std::string prefix = path + ": ";
  if (error.Cause.rfind(prefix, 0) != 0) return "";
  return " (" + error.Cause.substr(prefix.size()) + ")";
}

}  // namespace

void LoadQuestions() {
  // A missing file only means the built-in questions. It is told apart without raising an
  // error: the first error unwound in a static program leaves it a sorted table of every
  // function's unwind entry, some 20 kB in every door.
  const std::string path = QuestionFilePath();
  if (NothingAt(path)) {
    UseBuiltInQuestionSets();
    return;
  }
  std::string bytes;
  try {
    bytes = ReadBoundedFile(path, kMostQuestionFileBytes, kMostQuestionFileLines);
  } catch (const gatepost::RuntimeError& error) {
    if (error.Number == gatepost::kFileNotFound) {
      UseBuiltInQuestionSets();
      return;
    }
    EndForBrokenFile(error.Number, std::string(kQuestionFileName) + " cannot be read: " +
                                       gatepost::ErrorMessage(error.Number) + Reason(error, path));
  }
  // The file as shipped is the program's own copy: no copy of it is kept for the call.
  if (bytes == ShippedQuestionFile()) {
    UseBuiltInQuestionSets();
    return;
  }
  try {
    ParseQuestionFile(bytes);
    UseQuestionFile(std::move(bytes));
  } catch (const QuestionFileFault& fault) {
    EndForBrokenFile(kSyntaxError, std::string(kQuestionFileName) + " line " +
                                       std::to_string(fault.Line) + ": " + fault.What);
  }
}

}  // namespace lagoon
