/*
 * Walks a field table in order and calls each field's reader or writer at its offset, but only
 * when the rule has one and its use bits share a bit with the caller's use.
 */
#include "dropfiles/record_fields.h"

namespace gatepost {

void ReadFields(std::span<const RecordField> table, RecordBytes record, FieldUses use) {
  for (const RecordField& field : table) {
    if (field.Rule.Read != nullptr && (field.ReadFor & use) != 0) {
      field.Rule.Read(record, field.Offset);
    }
  }
}

void WriteFields(std::span<const RecordField> table, MutableRecordBytes record, FieldUses use) {
  for (const RecordField& field : table) {
    if (field.Rule.Write != nullptr && (field.WriteFor & use) != 0) {
      field.Rule.Write(record, field.Offset);
    }
  }
}

}  // namespace gatepost
