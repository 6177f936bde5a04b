// Fields of the boards' fixed-layout binary records: little-endian integers, single bytes,
// fixed-width texts and two-character flag texts. Offsets count from 0.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gatepost {

using RecordBytes = std::span<const unsigned char>;
using MutableRecordBytes = std::span<unsigned char>;

std::int16_t GetInt16(RecordBytes record, std::size_t offset);
std::int32_t GetInt32(RecordBytes record, std::size_t offset);
int GetByte(RecordBytes record, std::size_t offset);
// The field's bytes as a text, NUL bytes read as blanks (boards pad with either).
std::string GetText(RecordBytes record, std::size_t offset, std::size_t width);
// The byte as a one-character text, exactly as stored.
std::string GetChar(RecordBytes record, std::size_t offset);
// -1 when the two bytes hold "-1", 0 for anything else.
std::int16_t GetFlag(RecordBytes record, std::size_t offset);

// Writers keep the low bits that fit the field.
void PutInt16(MutableRecordBytes record, std::size_t offset, long value);
void PutInt32(MutableRecordBytes record, std::size_t offset, long value);
void PutByte(MutableRecordBytes record, std::size_t offset, int value);
// The text cut at the width or padded with blanks on the right.
void PutText(MutableRecordBytes record, std::size_t offset, std::size_t width,
             std::string_view text);
// The first character of the text, a blank when the text is empty.
void PutChar(MutableRecordBytes record, std::size_t offset, std::string_view text);
// The flag as decimal text in two characters: "-1" or " 0".
void PutFlag(MutableRecordBytes record, std::size_t offset, int value);

}  // namespace gatepost
