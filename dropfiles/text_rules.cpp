/*
 * Every text drop-file kind relies on these helpers. Its lines come through TakeLines, and its
 * fields are converted to and from text by the number, port, name, flag and time helpers. At exit
 * the rebuilt bytes go to WriteDropFile, which passes them to ReplaceDropFile. The only state is
 * the out-of-range tally: Number16 and Number32 raise it and OutOfRangeReads reports it. Nothing
 * here resets it, so it counts for the whole run.
 */
#include "dropfiles/text_rules.h"

#include <cmath>

#include <gatepost/delay.h>
#include <gatepost/door_record.h>
#include <gatepost/exit_code.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/serial/comm_control.h"
#include "door/unseen_failure.h"
#include "dropfiles/write_back.h"

namespace gatepost {

namespace {

constexpr std::size_t kShortestDropFile = 12;
constexpr int kShortFilePauseSeconds = 3;

unsigned long outOfRangeReads = 0;

}  // namespace

std::vector<std::string> TakeLines(TextFileReader& file, std::size_t count, Trimming trimming,
                                   std::size_t required) {
  std::vector<std::string> lines(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Until `required` lines have been read, ReadLine is called even at the file's end, so a
    // missing required line fails there. After that, an ended file leaves the remaining entries as
    // the empty strings the vector was built with.
    if (i >= required && file.AtEnd()) break;
    std::string line = file.ReadLine();
    lines[i] = trimming == Trimming::Trimmed ? Trim(line) : line;
  }
  return lines;
}

std::string DropLineCause(std::size_t number, const std::string& line) {
  return Door.DropFilePath + " line " + std::to_string(number) + ": \"" + line + "\"";
}

void EndWhenShort(const TextFileReader& file, ShortFileReport report) {
  // A file of 12 bytes or more returns at once. An 11-byte file is reported and the program ends
  // here.
  if (file.ByteSize() >= kShortestDropFile) return;
  ReportUnseenFailure(kInputPastEnd, "Error reading " + Door.DropFilePath);
  LocalConsole& console = Console();
  console.Bell();
  // Plain leaves the console's colour as it is; Red and RedWithoutPause first set colour 12 on 0.
  if (report != ShortFileReport::Plain) console.SetColor(12, 0);
  console.WriteText("Error reading " + Door.DropFilePath);
  console.NewLine();
  // Plain and Red pause; RedWithoutPause goes straight to EndProgram.
  if (report != ShortFileReport::RedWithoutPause) PauseForLocalKey(kShortFilePauseSeconds);
  EndProgram();
}

std::int16_t Number16(std::string_view text) {
  const double value = NumericValue(text);
  // The 32-bit rounding detects overflow: for 32768 the 32-bit result is 32768 but the 16-bit one
  // differs, so the tally rises.
  const std::int16_t number = NearestInt16(value);
  if (number != NearestInt32(value)) ++outOfRangeReads;
  return number;
}

std::int32_t Number32(std::string_view text) {
  const double value = NumericValue(text);
  const std::int32_t number = NearestInt32(value);
  // No wider integer is available here, so the double rounded by nearbyint is compared instead. A
  // value like 3e9 stays 3e9 but cannot equal the 32-bit result.
  if (std::nearbyint(value) != number) ++outOfRangeReads;
  return number;
}

unsigned long OutOfRangeReads() {
  return outOfRangeReads;
}

std::string NumberText(long value) {
  return std::to_string(value);
}

std::string BlankedNumberText(long value) {
  // -5 gives "-5", 5 gives " 5", and zero counts as not negative, giving " 0".
  return value < 0 ? NumberText(value) : " " + NumberText(value);
}

std::optional<std::int16_t> PortNamed(std::string_view text, bool bareNumber) {
  const std::string upper = UpperCase(Trim(text));
  // This is checked before the COM test, so an empty or LOCAL text is 0 even when bareNumber is
  // false.
  if (upper.empty() || upper == "LOCAL") return std::int16_t{0};
  std::string_view digits = upper;
  const bool named = digits.substr(0, 3) == "COM";
  if (!named && !bareNumber) return std::nullopt;
  if (named) digits.remove_prefix(3);
  // "COM2:" becomes "2". "COM:" becomes empty and is refused on the next line.
  if (named && !digits.empty() && digits.back() == ':') digits.remove_suffix(1);
  // A text with no digits or more than five digits names no port.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  for (char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
  }
  return NearestInt16(NumericValue(digits));
}

void MarkLocalCall() {
  if (!CurrentLineChoice().named) Door.BaudRate = "LOCAL";
}

std::string JoinedName(const std::string& first, const std::string& last) {
  const std::string lastName = Trim(last);
  // The trimmed texts are compared, so first "Ann" with last " Ann " gives "Ann". Otherwise the
  // untrimmed last name is joined.
  if (lastName.empty() || lastName == Trim(first)) return first;
  return first + " " + last;
}

std::string FirstWordOf(const std::string& name) {
  const std::string trimmed = TrimLeft(name);
  // For a one-word name find gives npos, and substr up to npos takes the whole text.
  return trimmed.substr(0, trimmed.find(' '));
}

std::int16_t YesNoFlag(std::string_view text, std::int16_t yes) {
  // Only an uppercase "Y" counts; "y" or "YES" gives 0.
  return text == "Y" ? yes : std::int16_t{0};
}

std::string YesNoText(std::int16_t flag, std::int16_t yes) {
  return flag == yes ? "Y" : "N";
}

bool IsTrueWord(std::string_view text) {
  return UpperCase(text) == "TRUE";
}

void SetTimeOfCall(const std::string& hoursMinutes) {
  Door.TimeOfCall = hoursMinutes;
  // "09:05" gives 9 * 60 + 5 = 545 minutes, while TimeOfCall keeps the text itself.
  Door.TimeOfCallMinutes =
      ToInt16(NumericValue(Left(hoursMinutes, 2)) * 60 + NumericValue(Right(hoursMinutes, 2)));
}

void SetTimeOfCallNow() {
  // Only the first five characters of the clock's time text are used.
  SetTimeOfCall(Left(TimeText(), 5));
}

std::string DashedDate(std::string_view date) {
  // "12/31/99" gives "12-31-99", since only the digit positions are read.
  return Left(date, 2) + "-" + Mid(date, 4, 2) + "-" + Right(date, 2);
}

std::string TodayDashed() {
  std::string today = DateText();  // MM-DD-YYYY
  // MM-DD-YYYY keeps its first six characters, "MM-DD-", and the year's last two characters.
  return Left(today, 6) + Right(today, 2);
}

void WriteDropFile(const std::string& bytes) {
  ReplaceDropFile(Door.DropFilePath, bytes);
}

}  // namespace gatepost
