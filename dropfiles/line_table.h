// A text drop file's layout as a table: for each line, how the reader takes it into the door
// record and, for the lines the door may change (the time left and used, the sysop's flags and
// level), how the writer puts the value back. The common rules are ready-made below; a kind
// writes its own functions only for the lines that are its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/text.h>

#include "dropfiles/text_rules.h"

namespace gatepost {

struct LineRule {
  void (*Read)(const std::string& line) = nullptr;  // none: the line is not used
  std::string (*Write)() = nullptr;  // the value as the line holds it; none: never written
  bool OnlyWhenGiven = false;        // an empty line leaves the field alone
  bool DoorChanges = false;  // the door may change the value; any other line goes back as read
};

struct DropLine {
  int Number;  // 1-based, as the boards count them
  LineRule Rule;
};

// Tables are checked when they are compiled: lines 1..n in order. (Whether every line of a
// written kind has a writer is left to the round-trip tests: the sanitizer build cannot
// compare template function addresses in a constant expression.)
constexpr bool IsLineTable(std::span<const DropLine> table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].Number != static_cast<int>(i) + 1) return false;
  }
  return true;
}

// Each rule to its line, in line order.
void ReadLines(std::span<const DropLine> table, const std::vector<std::string>& lines);

// After a written kind's reader is done: keeps the file's bytes (DropFilePath) and the value of
// each line the door may change, as it stands now.
void KeepForWriteBack(std::span<const DropLine> table);
// The bytes to give back: the board's, with each line whose value the door changed since the
// read written in the board's form. A kind not read in this run gets the table's lines whole,
// CR LF after each.
std::string GivenBack(std::span<const DropLine> table);

namespace line_rules {

template <auto Field>
void ReadText(const std::string& line) {
  Door.*Field = line;
}

template <auto Field>
void ReadTrimmedText(const std::string& line) {
  Door.*Field = Trim(line);
}

template <auto Field>
std::string WriteText() {
  return Door.*Field;
}

template <auto Field>
void ReadNumber(const std::string& line) {
  using Type = std::remove_cvref_t<decltype(Door.*Field)>;
  if constexpr (std::is_same_v<Type, std::int16_t>) {
    Door.*Field = Number16(line);
  } else {
    static_assert(std::is_same_v<Type, std::int32_t>);
    Door.*Field = Number32(line);
  }
}

template <auto Field>
std::string WriteNumber() {
  return NumberText(Door.*Field);
}

template <auto Field, std::int16_t Yes>
void ReadFlag(const std::string& line) {
  Door.*Field = YesNoFlag(Trim(line), Yes);
}

template <auto Field, std::int16_t Yes>
std::string WriteFlag() {
  return YesNoText(Door.*Field, Yes);
}

void ReadMinutesLeft(const std::string& line);
std::string WriteMinutesRemaining();
void ReadTimeOfCallText(const std::string& line);

}  // namespace line_rules

// Text as it stands, both ways.
template <auto Field>
inline constexpr LineRule TextLine{&line_rules::ReadText<Field>, &line_rules::WriteText<Field>};

// Text with blanks trimmed at both ends, written back as kept.
template <auto Field>
inline constexpr LineRule TrimmedTextLine{&line_rules::ReadTrimmedText<Field>,
                                          &line_rules::WriteText<Field>};

// The numeric value into a 16- or 32-bit field; written as decimal text.
template <auto Field>
inline constexpr LineRule NumberLine{&line_rules::ReadNumber<Field>,
                                     &line_rules::WriteNumber<Field>};

// "Y" gives −1 (the board's flags) or 1 (the error-correcting flag of some kinds), else 0.
template <auto Field, std::int16_t Yes = -1>
inline constexpr LineRule FlagLine{&line_rules::ReadFlag<Field, Yes>,
                                   &line_rules::WriteFlag<Field, Yes>};

// The minutes the board allows in; the minutes the caller has left back out.
inline constexpr LineRule MinutesLine{&line_rules::ReadMinutesLeft,
                                      &line_rules::WriteMinutesRemaining, false, true};

// "14:05 and more": the time of call is its first five characters; the line goes back whole.
inline constexpr LineRule TimeOfCallTextLine{&line_rules::ReadTimeOfCallText,
                                             &line_rules::WriteText<&DoorRecord::TimeOfCallText>};

// A line the reader skips.
inline constexpr LineRule UnusedLine{};

// An optional line: taken only when the board wrote something on it.
constexpr LineRule WhenGiven(LineRule rule) {
  rule.OnlyWhenGiven = true;
  return rule;
}

// A line the door may change during the call: the time, a flag or level the sysop changes.
constexpr LineRule Changing(LineRule rule) {
  rule.DoorChanges = true;
  return rule;
}

}  // namespace gatepost
