/*
 * String and number helpers: trims that remove only blanks, ASCII-only case changes, Left, Right
 * and Mid taking character counts (Mid with a 1-based start), a lenient number reader, rounding
 * conversions to 16- and 32-bit integers that raise kOverflow when out of range, and formatters
 * that give non-negative numbers a leading blank or right-align a number against a mask.
 */
#include <gatepost/text.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <gatepost/runtime_error.h>

namespace gatepost {

std::string TrimLeft(std::string_view text) {
  // Only the blank counts as space; tabs and other white space stay.
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

std::string TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string Trim(std::string_view text) {
  return TrimLeft(TrimRight(text));
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string Left(std::string_view text, std::size_t n) {
  return std::string(text.substr(0, n));
}

std::string Right(std::string_view text, std::size_t n) {
  return n >= text.size() ? std::string(text) : std::string(text.substr(text.size() - n));
}

std::string Mid(std::string_view text, std::size_t start, std::size_t n) {
  // Start is 1-based, so 0 or a start past the end gives an empty text; a count past the end is
  // cut short by substr, as Mid("HELLO", 2, 9) gives "ELLO".
  if (start < 1 || start > text.size()) return std::string();
  return std::string(text.substr(start - 1, n));
}

double NumericValue(std::string_view text) {
  // Takes leading blanks, one sign, digits, one point and more digits, and stops at the first
  // other character: "  -12.5kb" gives -12.5, ".5" gives 0.5, and "abc" or a lone "-" give 0.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      digits = true;
    }
  }
  if (!digits) return 0.0;
  double value = std::strtod(number.c_str(), nullptr);
  // A result too large for a double comes back as the largest double rather than infinity.
  return std::isfinite(value) ? value : std::numeric_limits<double>::max();
}

namespace {

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
double RoundHalfEven(double value) {
  double rounded = std::nearbyint(value);  // the default rounding mode goes to even
  return rounded;
}

}  // namespace

std::int16_t ToInt16(double value) {
  double rounded = RoundHalfEven(value);
  // Written as a negated test so NaN, which fails both comparisons, also raises kOverflow; 32767.5
  // rounds to 32768 and raises too.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) RaiseError(kOverflow);
  return static_cast<std::int16_t>(rounded);
}

std::int32_t ToInt32(double value) {
  double rounded = RoundHalfEven(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) RaiseError(kOverflow);
  return static_cast<std::int32_t>(rounded);
}

std::string PrintForm(long value) {
  // 42 gives " 42 " and -7 gives "-7 ".
  std::string digits = std::to_string(value < 0 ? -value : value);
  return (value < 0 ? "-" : " ") + digits + " ";
}

std::string FormatMask(long value, std::string_view mask) {
  // Only whether the mask holds a comma matters; its other characters just set the width. 1234567
  // with an 11-wide mask holding commas gives "  1,234,567"; 12345 against "###" is too wide and
  // comes back as "%12345".
  bool separators = mask.find(',') != std::string_view::npos;
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (separators) {
    for (int pos = static_cast<int>(digits.size()) - 3; pos > 0; pos -= 3) {
      digits.insert(static_cast<std::size_t>(pos), ",");
    }
  }
  if (value < 0) digits = "-" + digits;
  if (digits.size() > mask.size()) return "%" + digits;
  return std::string(mask.size() - digits.size(), ' ') + digits;
}

std::string TwoDigits(int value) {
  // 7 gives "07", 12 gives "12".
  return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace gatepost
