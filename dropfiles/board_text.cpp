/*
 * Splits a text drop file into lines that keep their own endings, plus everything from the
 * end-of-file mark on, so that JoinBoardText gives back the same bytes. ChangeLine rewrites one
 * line's content in place, keeping the blanks around it and reshaping a number to the width and
 * decimals of the one it replaces, and grows the file with empty lines when the line lies past the
 * end. A write-back goes SplitBoardText, then ChangeLine for each changed line, then
 * JoinBoardText.
 */
#include "dropfiles/board_text.h"

#include <gatepost/text.h>

namespace gatepost {

namespace {

// The DOS end-of-file mark, byte 26.
constexpr char kEndOfFileMark = 26;

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A plain decimal number: sign, digits, and a fraction when there is a point.
struct NumberShape {
  bool number = false;
  std::size_t width = 0;     // digits before the point
  bool zeroPadded = false;   // "0060"
  std::size_t decimals = 0;  // digits after the point
  bool point = false;
};

// The sign is skipped; the whole part must be digits and a fraction, when there is a point, digits
// or empty: "12." is a number with zero decimals, while ".5" and "1.2.3" are not numbers.
NumberShape ShapeOf(std::string_view text) {
  NumberShape shape;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (!IsDigits(whole)) return shape;
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    if (!fraction.empty() && !IsDigits(fraction)) return shape;
    shape.point = true;
    shape.decimals = fraction.size();
  }
  shape.number = true;
  shape.width = whole.size();
  shape.zeroPadded = whole.size() > 1 && whole[0] == '0';
  return shape;
}

// The value written as the board wrote the old one: "0060" stays four digits, "2700.00" keeps
// its two decimals.
std::string InNumberForm(const std::string& old, const std::string& value) {
  const NumberShape was = ShapeOf(old);
  const NumberShape now = ShapeOf(value);
  // The old form is copied only when both are plain numbers and the new value has no point; text,
  // or a value with its own decimals, goes in as given.
  if (!was.number || !now.number || now.point) return value;
  std::string sign;
  std::string digits = value;
  if (digits[0] == '-' || digits[0] == '+') {
    sign = digits.substr(0, 1);
    digits.erase(0, 1);
  }
  // Pads only when the old number had a leading zero, and never cuts: old "0060" with "7" gives
  // "0007", old "60" with "7" gives "7", and "12345" stays whole.
  if (was.zeroPadded && digits.size() < was.width) digits.insert(0, was.width - digits.size(), '0');
  // Old "2700.00" with new "2650" gives "2650.00".
  if (was.point) digits += "." + std::string(was.decimals, '0');
  return sign + digits;
}

std::string FileEnding(const BoardText& text) {
  // The ending of the first line that has one; a file with no endings at all gets CR LF.
  for (const BoardLine& line : text.lines) {
    if (!line.ending.empty()) return line.ending;
  }
  return "\r\n";
}

}  // namespace

BoardText SplitBoardText(std::string_view bytes) {
  BoardText text;
  // Only the first mark counts: any lines after it stay inside rest untouched.
  const std::size_t mark = bytes.find(kEndOfFileMark);
  if (mark != std::string_view::npos) {
    text.rest = std::string(bytes.substr(mark));
    bytes = bytes.substr(0, mark);
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    BoardLine line;
    // A last line without LF keeps an empty ending, and a file ending in LF gives no empty extra
    // line: "a\nb\n" splits into two lines.
    if (end == std::string_view::npos) {
      line.text = std::string(bytes.substr(start));
      start = bytes.size();
    } else {
      std::size_t stop = end;
      // The stop > start test keeps a bare "\n" line from reaching back into the line before it.
      if (stop > start && bytes[stop - 1] == '\r') --stop;
      line.text = std::string(bytes.substr(start, stop - start));
      line.ending = std::string(bytes.substr(stop, end + 1 - stop));
      start = end + 1;
    }
    text.lines.push_back(std::move(line));
  }
  return text;
}

std::string JoinBoardText(const BoardText& text) {
  std::string bytes;
  for (const BoardLine& line : text.lines)
    bytes += line.text + line.ending;
  return bytes + text.rest;
}

void ChangeLine(BoardText& text, std::size_t number, const std::string& value) {
  // Line numbers are 1-based, so 0 names no line and changes nothing.
  if (number == 0) return;
  if (number > text.lines.size()) {
    const std::string ending = FileEnding(text);
    const bool finalNewline = text.lines.empty() || !text.lines.back().ending.empty();
    if (!text.lines.empty()) text.lines.back().ending = ending;
    text.lines.resize(number, BoardLine{"", ending});
    if (!finalNewline) text.lines.back().ending.clear();
  }
  std::string& line = text.lines[number - 1].text;
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(' ');
  if (first == std::string::npos) {
    // An empty or all-blank line takes the trimmed value with no blanks kept around it.
    line = Trim(value);
    return;
  }
  const std::string old = line.substr(first, last + 1 - first);
  // "  0060  " given " 75 " becomes "  0075  ".
  line = line.substr(0, first) + InNumberForm(old, Trim(value)) + line.substr(last + 1);
}

}  // namespace gatepost
