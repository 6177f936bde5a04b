/*
 * Holds the single shared DoorRecord; ResetDoorRecord returns every field to its default by
 * assigning a value-initialised record.
 */
#include <gatepost/door_record.h>

namespace gatepost {

DoorRecord Door;

void ResetDoorRecord() {
  Door = DoorRecord{};
}

}  // namespace gatepost
