/*
 * Reads and writes fields of a fixed-layout byte record at given byte offsets: integers
 * little-endian, texts of a fixed width padded with blanks, and flags as two-character decimal
 * text. No offset is checked, so callers keep each offset plus the field's width inside the span.
 */
#include "dropfiles/binary_record.h"

#include <gatepost/text.h>

namespace gatepost {

std::int16_t GetInt16(RecordBytes record, std::size_t offset) {
  // Low byte first: bytes 34 12 give 0x1234, and FF FF give -1 through the cast.
  unsigned value = record[offset] | (static_cast<unsigned>(record[offset + 1]) << 8);
  return static_cast<std::int16_t>(value);
}

std::int32_t GetInt32(RecordBytes record, std::size_t offset) {
  std::uint32_t value = 0;
  // Walks from the highest byte at offset+3 down to offset, shifting earlier bytes up: bytes 01 00
  // 00 00 give 1.
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | record[offset + i];
  return static_cast<std::int32_t>(value);
}

int GetByte(RecordBytes record, std::size_t offset) {
  return record[offset];
}

std::string GetText(RecordBytes record, std::size_t offset, std::size_t width) {
  // Exactly width bytes are taken; only NUL bytes change.
  std::string text(reinterpret_cast<const char*>(record.data() + offset), width);
  for (char& c : text) {
    if (c == '\0') c = ' ';
  }
  return text;
}

std::string GetChar(RecordBytes record, std::size_t offset) {
  return std::string(1, static_cast<char>(record[offset]));
}

std::int16_t GetFlag(RecordBytes record, std::size_t offset) {
  // Only the exact bytes "-1" count as set; " 1", "1 " or blanks all read as 0.
  return record[offset] == '-' && record[offset + 1] == '1' ? -1 : 0;
}

void PutInt16(MutableRecordBytes record, std::size_t offset, long value) {
  // The cast keeps the low 16 bits, so 65535 and -1 both store FF FF.
  auto bits = static_cast<std::uint16_t>(value);
  record[offset] = static_cast<unsigned char>(bits & 0xFF);
  record[offset + 1] = static_cast<unsigned char>(bits >> 8);
}

void PutInt32(MutableRecordBytes record, std::size_t offset, long value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) {
    record[offset + i] = static_cast<unsigned char>(bits & 0xFF);
    bits >>= 8;
  }
}

void PutByte(MutableRecordBytes record, std::size_t offset, int value) {
  record[offset] = static_cast<unsigned char>(value & 0xFF);
}

void PutText(MutableRecordBytes record, std::size_t offset, std::size_t width,
             std::string_view text) {
  for (std::size_t i = 0; i < width; ++i) {
    record[offset + i] = static_cast<unsigned char>(i < text.size() ? text[i] : ' ');
  }
}

void PutChar(MutableRecordBytes record, std::size_t offset, std::string_view text) {
  PutText(record, offset, 1, text);
}

void PutFlag(MutableRecordBytes record, std::size_t offset, int value) {
  // PrintForm gives "-1 " or " 0 "; trimming the right, padding to at least two and taking the
  // last two gives "-1" or " 0", while a wider value such as 123 keeps only "23".
  std::string digits = TrimRight(PrintForm(value));
  PutText(record, offset, 2, Right(std::string(2, ' ') + digits, 2));
}

}  // namespace gatepost
