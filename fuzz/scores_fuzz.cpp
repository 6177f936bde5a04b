// The scores-file reader on any file other nodes or a hostile user could leave: it never
// crashes; every record it reads is within the game's bounds, has a name without a control or
// C1 byte, and written again reads back the same (the name cut to its longest) and writes the
// same line again; the top scores of a set are at most ten.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/scores.h"

namespace {

bool Plain(const std::string& name) {
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127 || (byte >= 0x80 && byte <= 0x9F)) return false;
  }
  return !name.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto records = lagoon::ParseScores(bytes);
  for (const auto& record : records) {
    if (record.Set < 1 || record.Set > 3 || record.Right < 0 || record.Questions < 1 ||
        record.Right > record.Questions || !Plain(record.Name)) {
      __builtin_trap();
    }
    const std::string line = lagoon::ScoreLine(record);
    const auto again = lagoon::ParseScores(line);
    if (again.size() != 1 || again[0].When != record.When || again[0].Set != record.Set ||
        again[0].Right != record.Right || again[0].Questions != record.Questions ||
        record.Name.rfind(again[0].Name, 0) != 0 || lagoon::ScoreLine(again[0]) != line) {
      __builtin_trap();
    }
  }
  for (int set = 1; set <= 3; ++set) {
    if (lagoon::TopScores(records, set).size() > lagoon::kTopScoresPerSet) __builtin_trap();
  }
  return 0;
}
