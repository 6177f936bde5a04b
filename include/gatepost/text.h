/// @file
/// Text helpers with the semantics the door's data relies on: blanks are only the space
/// character, case changes touch only a..z and A..Z, numbers read the way the boards wrote them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gatepost {

/// The text without blanks at either end.
std::string Trim(std::string_view text);
/// Without blanks at the start.
std::string TrimLeft(std::string_view text);
/// Without blanks at the end.
std::string TrimRight(std::string_view text);
/// a..z made A..Z.
std::string UpperCase(std::string_view text);
/// A..Z made a..z.
std::string LowerCase(std::string_view text);

/// The first n characters (all of them when shorter).
std::string Left(std::string_view text, std::size_t n);
/// The last n characters (all of them when shorter).
std::string Right(std::string_view text, std::size_t n);
/// n characters from a 1-based position.
std::string Mid(std::string_view text, std::size_t start, std::size_t n = std::string::npos);

/// The numeric value of a text: leading blanks skipped, the longest leading number read
/// (sign, digits, decimal point, fraction; no exponent), 0 when it does not start with a number.
double NumericValue(std::string_view text);

/// A value rounded to the nearest whole number (a half to the even neighbour); a value outside
/// the field's range raises the Overflow run-time error.
std::int16_t ToInt16(double value);
/// The same for a 32-bit field.
std::int32_t ToInt32(double value);
/// The same rounding, but a value beyond the field's range becomes the nearest value in range.
std::int16_t NearestInt16(double value);
/// The same for a 32-bit field.
std::int32_t NearestInt32(double value);

/// The decimal print form of a number: a blank (or the minus sign) in front, one blank after.
std::string PrintForm(long value);

/// A number right-aligned in a mask of '#' signs; a ',' in the mask asks for thousands
/// separators. A number wider than the mask is printed whole with a '%' in front.
std::string FormatMask(long value, std::string_view mask);

/// Two digits with a leading zero.
std::string TwoDigits(int value);

}  // namespace gatepost
