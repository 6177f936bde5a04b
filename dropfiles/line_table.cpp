#include "dropfiles/line_table.h"

#include <gatepost/runtime_error.h>

namespace gatepost {

void ReadLines(std::span<const DropLine> table, const std::vector<std::string>& lines) {
  for (const DropLine& entry : table) {
    const std::string& line = lines.at(entry.Number - 1);
    if (entry.Rule.Read == nullptr || (entry.Rule.OnlyWhenGiven && line.empty())) continue;
    try {
      entry.Rule.Read(line);
    } catch (RuntimeError& error) {
      if (error.Cause.empty()) error.Cause = DropLineCause(entry.Number, line);
      throw;
    }
  }
}

std::vector<std::string> WrittenLines(std::span<const DropLine> table) {
  std::vector<std::string> lines;
  lines.reserve(table.size());
  for (const DropLine& entry : table)
    lines.push_back(entry.Rule.Write != nullptr ? entry.Rule.Write() : std::string());
  return lines;
}

namespace line_rules {

void ReadMinutesLeft(const std::string& line) {
  Door.MinutesLeft = Number16(line);
}

std::string WriteMinutesRemaining() {
  return NumberText(Door.MinutesRemaining);
}

void ReadTimeOfCallText(const std::string& line) {
  Door.TimeOfCallText = line;
  SetTimeOfCall(Trim(Left(line, 5)));
}

}  // namespace line_rules

}  // namespace gatepost
