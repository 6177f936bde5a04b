#include "dropfiles/line_table.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <gatepost/runtime_error.h>

#include "door/files.h"
#include "dropfiles/board_text.h"

namespace gatepost {

namespace {

// The file's bytes as read (split into lines only for the write-back: a door keeps one block).
struct KeptFile {
  std::string bytes;
  std::vector<std::pair<int, std::string>> valuesAtRead;  // the lines the door may change
};

// By table: the tables are constant arrays, so a table's address names its kind.
std::map<const DropLine*, KeptFile> keptFiles;

}  // namespace

void ReadLines(std::span<const DropLine> table, const std::vector<std::string>& lines) {
  keptFiles.erase(table.data());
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

void KeepForWriteBack(std::span<const DropLine> table) {
  KeptFile kept;
  kept.bytes = ReadWholeFile(Door.DropFilePath);
  kept.bytes.shrink_to_fit();
  for (const DropLine& entry : table) {
    if (entry.Rule.DoorChanges && entry.Rule.Write != nullptr)
      kept.valuesAtRead.emplace_back(entry.Number, entry.Rule.Write());
  }
  kept.valuesAtRead.shrink_to_fit();
  keptFiles[table.data()] = std::move(kept);
}

std::string GivenBack(std::span<const DropLine> table) {
  auto found = keptFiles.find(table.data());
  if (found == keptFiles.end()) {
    std::vector<std::string> lines;
    for (const DropLine& entry : table)
      lines.push_back(entry.Rule.Write != nullptr ? entry.Rule.Write() : std::string());
    return JoinCrLf(lines);
  }
  BoardText board = SplitBoardText(found->second.bytes);
  for (const auto& [number, atRead] : found->second.valuesAtRead) {
    const std::string now = table[static_cast<std::size_t>(number) - 1].Rule.Write();
    if (now != atRead) ChangeLine(board, static_cast<std::size_t>(number), now);
  }
  return JoinBoardText(board);
}

namespace line_rules {

// What is left is what the board allows, until the time bookkeeping says otherwise.
void ReadMinutesLeft(const std::string& line) {
  Door.MinutesLeft = Number16(line);
  Door.MinutesRemaining = Door.MinutesLeft;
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
