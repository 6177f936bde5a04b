// What the text drop files have in common: taking their lines, the conversions between their
// texts and the door record's fields, the short-file report and the write-back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "door/files.h"

namespace gatepost {

enum class Trimming { AsWritten, Trimmed };

// The first `count` lines of the file; lines past its end are empty texts. The first
// `required` lines must be there: a missing one raises Input Past End.
std::vector<std::string> TakeLines(TextFileReader& file, std::size_t count, Trimming trimming,
                                   std::size_t required = 0);

// The cause logged for a drop-file line that did not parse: the drop file's path, the line's
// number and its text.
std::string DropLineCause(std::size_t number, const std::string& line);

// How a kind tells the sysop that its file is too short to be real.
enum class ShortFileReport { Plain, Red, RedWithoutPause };

// A file under 12 bytes: "Error reading " and the path on the local screen, a pause a local
// key ends (none for RedWithoutPause), and the program ends without writing anything back.
void EndWhenShort(const TextFileReader& file, ShortFileReport report);

// Numbers: the text's numeric value into a 16- or 32-bit field, rounded. Boards write values
// beyond a field's range (32768 where 16 bits hold 32767): such a value reads as the nearest
// one in range, and OutOfRangeReads counts it. Written as decimal text, or with a blank in
// front when not negative.
std::int16_t Number16(std::string_view text);
std::int32_t Number32(std::string_view text);
unsigned long OutOfRangeReads();
std::string NumberText(long value);
std::string BlankedNumberText(long value);

// A port as boards write it: "COM1" and up, with or without the colon, in any case, and
// with `bareNumber` a number alone. 0 for a local logon ("COM0", "0", "LOCAL", nothing);
// nothing for a text that names neither.
std::optional<std::int16_t> PortNamed(std::string_view text, bool bareNumber);

// Marks the call local ("LOCAL" as its rate), unless a word of the command tail handed the door
// its caller's line: then a caller is on it whatever the file says.
void MarkLocalCall();

// The caller's name as one text from a first and last name: the last name is left out when the
// board wrote none or only repeated the first.
std::string JoinedName(const std::string& first, const std::string& last);

// The first word of a name: a one-word name is its own first name.
std::string FirstWordOf(const std::string& name);

// "Y" (exactly) gives `yes`, anything else 0; a flag equal to `yes` is written "Y", else "N".
std::int16_t YesNoFlag(std::string_view text, std::int16_t yes);
std::string YesNoText(std::int16_t flag, std::int16_t yes);

// "TRUE" in any letter case.
bool IsTrueWord(std::string_view text);

// TimeOfCall from an HH:MM text (its minutes from the first two and last two characters), or
// from the clock.
void SetTimeOfCall(const std::string& hoursMinutes);
void SetTimeOfCallNow();

// MM-DD-YY from a date of the form MM?DD?YY: the separators are never looked at.
std::string DashedDate(std::string_view date);
// Today as MM-DD-YY.
std::string TodayDashed();

// Replaces the file named by DropFilePath with the bytes.
void WriteDropFile(const std::string& bytes);

}  // namespace gatepost
