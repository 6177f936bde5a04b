/*
 * Discards keys typed ahead on the caller's line and the local keyboard, so a prompt sees only
 * fresh input.
 */
#include "game/type_ahead.h"

#include "door/door_record.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/serial/comm.h"

namespace lagoon {

void DropTypeAhead() {
  // The caller line is flushed only in remote calls, because local mode calls no line routines.
  if (gatepost::Door.LocalMode == 0) gatepost::FlushInput();
  gatepost::Keyboard().DropTypedKeys();
}

}  // namespace lagoon
