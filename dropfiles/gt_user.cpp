// GTUSER.BBS: one line of values cut at its blanks. It names neither port nor node (the
// start-up takes them from the configuration file), and the door never writes it back.
#include <algorithm>
#include <array>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/configuration_file.h"
#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "dropfiles/drop_file_kinds.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kFieldCount = 8;
constexpr std::size_t kDateField = 6;

// One character: 0..9, A..Z and a..z stand for the levels 62 down to 1, anything else for 63.
std::int32_t SecurityLevelOf(char level) {
  if (level >= '0' && level <= '9') return 110 - level;
  if (level >= 'A' && level <= 'Z') return 117 - level;
  if (level >= 'a' && level <= 'z') return 123 - level;
  return 63;
}

// The blanks that start each field and end the last one. The blank right after the date field
// is passed over. A line with too few blanks cannot be cut: a run-time error, not a guess.
std::array<std::size_t, kFieldCount + 1> Cuts(const std::string& line) {
  std::array<std::size_t, kFieldCount + 1> cuts{};
  std::size_t from = 0;
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    std::size_t blank = line.find(' ', from);
    if (blank == std::string::npos) RaiseError(kIllegalFunctionCall, DropLineCause(1, line));
    cuts[i] = blank;
    from = blank + (i + 1 == kDateField ? 2 : 1);
  }
  return cuts;
}

std::vector<std::string> Fields(const std::string& line) {
  std::array<std::size_t, kFieldCount + 1> cuts = Cuts(line);
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    fields.push_back(Trim(line.substr(cuts[i], cuts[i + 1] - cuts[i])));
  }
  return fields;
}

void ReadLastName(const std::string& field) {
  Door.LastName = field == ";" ? " " : field;
}

// "19200,2400": the port's rate, then the caller's; a lone rate is the caller's.
void ReadRates(const std::string& field) {
  std::size_t comma = field.find(',');
  if (comma == std::string::npos) {
    Door.BaudRate = field;
  } else {
    Door.DteRate = TrimLeft(field.substr(0, comma));
    Door.BaudRate = TrimRight(field.substr(comma + 1));
  }
  if (field.find("LOCAL") != std::string::npos) Door.BaudRate = "LOCAL";
}

void ReadColor(const std::string& field) {
  if (field == "ANSI") Door.ColorMode = -1;
}

using line_rules::ReadText;

constexpr DropLine kFields[] = {
    {1, {ReadText<&DoorRecord::FirstName>}},
    {2, {ReadLastName}},
    {3, UnusedLine},
    {4, {ReadRates}},
    {5, {ReadColor}},
    {6, {ReadText<&DoorRecord::LastDateCalled>}},
    {7, UnusedLine},  // the two time limits: MinutesLeftOf
    {8, UnusedLine},
};
static_assert(std::size(kFields) == kFieldCount && IsLineTable(kFields));

// The smaller time limit less the minutes since the call began, which may have been before
// midnight.
std::int16_t MinutesLeftOf(const std::vector<std::string>& fields) {
  double limit = std::min(NumericValue(fields[6]), NumericValue(fields[7]));
  LocalTime now = TheClock().Now();
  long used = now.Hour * 60L + now.Minute - Door.TimeOfCallMinutes;
  if (used < 0) used += 1440;
  return NearestInt16(limit - static_cast<double>(used));
}

}  // namespace

void ReadGtUser() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kGtUserBbs;
    TextFileReader file(Door.DropFilePath);
    std::string line = Trim(file.ReadLine());
    if (line.empty()) RaiseError(kIllegalFunctionCall, DropLineCause(1, line));
    Door.SecurityLevel = SecurityLevelOf(line.front());
    std::vector<std::string> fields = Fields(line);
    ReadLines(kFields, fields);
    Door.UserName = JoinedName(Door.FirstName, Door.LastName);
    SetTimeOfCall(Right(line, 5));
    Door.MinutesLeft = MinutesLeftOf(fields);
    Door.ScreenOn = -1;
  });
}

void ReadGtUserWithPortAndNode() {
  TextFileReader* configuration = ConfigurationFile();
  if (configuration != nullptr && !configuration->AtEnd()) {
    Door.ComPortText = configuration->ReadLine();
    Door.ComPort = ToInt16(NumericValue(Door.ComPortText));
  }
  if (configuration != nullptr && !configuration->AtEnd()) {
    Door.NodeNumber = ToInt16(NumericValue(configuration->ReadLine()));
  }
  if (Door.ComPort < 1) Door.ComPort = 1;
  if (Door.NodeNumber < 1) Door.NodeNumber = 1;
  ReadGtUser();
}

}  // namespace gatepost
