#include "dropfiles/line_table.h"

#include <map>

#include <gatepost/runtime_error.h>

namespace gatepost {

namespace {

struct KeptLine {
  std::string AsWritten;      // the board's text
  std::string WriterAtStart;  // what the writer made of the value the line was read as
};

// By table entry: the tables are constant arrays, so an entry's address names its kind and line.
std::map<const DropLine*, KeptLine> keptLines;

}  // namespace

void ReadLines(std::span<const DropLine> table, const std::vector<std::string>& lines) {
  for (const DropLine& entry : table) {
    keptLines.erase(&entry);
    const std::string& line = lines.at(entry.Number - 1);
    if (entry.Rule.Read == nullptr || (entry.Rule.OnlyWhenGiven && line.empty())) continue;
    const unsigned long beyondRange = OutOfRangeReads();
    try {
      entry.Rule.Read(line);
    } catch (RuntimeError& error) {
      if (error.Cause.empty()) error.Cause = DropLineCause(entry.Number, line);
      throw;
    }
    if (OutOfRangeReads() != beyondRange && entry.Rule.Write != nullptr) {
      keptLines[&entry] = {line, entry.Rule.Write()};
    }
  }
}

std::vector<std::string> WrittenLines(std::span<const DropLine> table) {
  std::vector<std::string> lines;
  lines.reserve(table.size());
  for (const DropLine& entry : table) {
    std::string text = entry.Rule.Write != nullptr ? entry.Rule.Write() : std::string();
    auto kept = keptLines.find(&entry);
    if (kept != keptLines.end() && kept->second.WriterAtStart == text)
      text = kept->second.AsWritten;
    lines.push_back(std::move(text));
  }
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
