// A binary record's layout as a table: for each field its offset, its width and conversion,
// and the door-record field it is read into and written from. Each offset is written once, for
// the read and the write alike; the common conversions are ready-made below, and a record
// writes its own functions only for the fields that are its own.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include <gatepost/door_record.h>
#include <gatepost/text.h>

#include "dropfiles/binary_record.h"

namespace gatepost {

struct FieldRule {
  std::size_t Width = 0;
  void (*Read)(RecordBytes record, std::size_t offset) = nullptr;          // none: not read
  void (*Write)(MutableRecordBytes record, std::size_t offset) = nullptr;  // none: kept as read
};

// The uses of a table a field takes part in (a kind that reads it, a log-off that writes it):
// each table names its own as bits.
using FieldUses = unsigned;
inline constexpr FieldUses kEveryUse = ~0u;

struct RecordField {
  std::size_t Offset;
  FieldRule Rule;
  FieldUses ReadFor = kEveryUse;
  FieldUses WriteFor = kEveryUse;
};

// Tables are checked when they are compiled: fields in offset order, none overlapping the
// next, all within the record.
constexpr bool IsFieldTable(std::span<const RecordField> table, std::size_t recordLength) {
  std::size_t end = 0;
  for (const RecordField& field : table) {
    if (field.Offset < end || field.Rule.Width == 0) return false;
    end = field.Offset + field.Rule.Width;
  }
  return end <= recordLength;
}

// Each field that takes part in the use, in table order.
void ReadFields(std::span<const RecordField> table, RecordBytes record, FieldUses use);
void WriteFields(std::span<const RecordField> table, MutableRecordBytes record, FieldUses use);

namespace field_rules {

template <auto Field, class Value>
void Assign(Value value) {
  Door.*Field = static_cast<std::remove_cvref_t<decltype(Door.*Field)>>(value);
}

template <auto Field>
void ReadInt16(RecordBytes record, std::size_t offset) {
  Assign<Field>(GetInt16(record, offset));
}
template <auto Field>
void WriteInt16(MutableRecordBytes record, std::size_t offset) {
  PutInt16(record, offset, Door.*Field);
}

template <auto Field>
void ReadInt32(RecordBytes record, std::size_t offset) {
  Assign<Field>(GetInt32(record, offset));
}
template <auto Field>
void WriteInt32(MutableRecordBytes record, std::size_t offset) {
  PutInt32(record, offset, Door.*Field);
}

template <auto Field>
void ReadByte(RecordBytes record, std::size_t offset) {
  Assign<Field>(GetByte(record, offset));
}
template <auto Field>
void WriteByte(MutableRecordBytes record, std::size_t offset) {
  PutByte(record, offset, Door.*Field);
}

template <auto Field>
void ReadFlag(RecordBytes record, std::size_t offset) {
  Door.*Field = GetFlag(record, offset);
}
template <auto Field>
void WriteFlag(MutableRecordBytes record, std::size_t offset) {
  PutFlag(record, offset, Door.*Field);
}

template <auto Field>
void ReadChar(RecordBytes record, std::size_t offset) {
  Door.*Field = GetChar(record, offset);
}
template <auto Field>
void WriteChar(MutableRecordBytes record, std::size_t offset) {
  PutChar(record, offset, Door.*Field);
}

template <auto Field, std::size_t Width>
void ReadText(RecordBytes record, std::size_t offset) {
  Door.*Field = GetText(record, offset, Width);
}
template <auto Field, std::size_t Width>
void ReadTrimmedText(RecordBytes record, std::size_t offset) {
  Door.*Field = Trim(GetText(record, offset, Width));
}
template <auto Field, std::size_t Width>
void WriteText(MutableRecordBytes record, std::size_t offset) {
  PutText(record, offset, Width, Door.*Field);
}

}  // namespace field_rules

// Little-endian integers into 16- or 32-bit fields, and back.
template <auto Field>
inline constexpr FieldRule Int16Field{2, &field_rules::ReadInt16<Field>,
                                      &field_rules::WriteInt16<Field>};
template <auto Field>
inline constexpr FieldRule Int32Field{4, &field_rules::ReadInt32<Field>,
                                      &field_rules::WriteInt32<Field>};
template <auto Field>
inline constexpr FieldRule ByteField{1, &field_rules::ReadByte<Field>,
                                     &field_rules::WriteByte<Field>};

// "-1" for yes, anything else no; written "-1" or " 0".
template <auto Field>
inline constexpr FieldRule FlagField{2, &field_rules::ReadFlag<Field>,
                                     &field_rules::WriteFlag<Field>};

// One character as stored; written as the text's first character, a blank for none.
template <auto Field>
inline constexpr FieldRule CharField{1, &field_rules::ReadChar<Field>,
                                     &field_rules::WriteChar<Field>};

// Fixed-width text (NULs read as blanks), as it stands or trimmed at both ends; written cut
// or blank-padded to the width.
template <auto Field, std::size_t Width>
inline constexpr FieldRule TextField{Width, &field_rules::ReadText<Field, Width>,
                                     &field_rules::WriteText<Field, Width>};
template <auto Field, std::size_t Width>
inline constexpr FieldRule TrimmedTextField{Width, &field_rules::ReadTrimmedText<Field, Width>,
                                            &field_rules::WriteText<Field, Width>};

constexpr FieldRule ReadOnly(FieldRule rule) {
  rule.Write = nullptr;
  return rule;
}

constexpr FieldRule WriteOnly(FieldRule rule) {
  rule.Read = nullptr;
  return rule;
}

// Read as one rule, written as another of the same width (a field that goes back from a
// different door-record field).
constexpr FieldRule ReadAndWrite(FieldRule reading, FieldRule writing) {
  return {reading.Width, reading.Read, writing.Write};
}

}  // namespace gatepost
