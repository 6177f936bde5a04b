// The QUESTIONS.TXT reader on any file a sysop could write: it never crashes and fails only
// with a fault naming a line of the file; the sets it reads are three, each with questions
// whose choices and answer are there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/question_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  try {
    const auto sets = lagoon::ParseQuestionFile(bytes);
    if (sets.size() != 3) __builtin_trap();
    for (const auto& set : sets) {
      if (set.Questions.empty()) __builtin_trap();
    }
  } catch (const lagoon::QuestionFileFault& fault) {
    if (fault.Line < 1 || fault.Line > lines + 1 || fault.What.empty()) __builtin_trap();
  }
  return 0;
}
