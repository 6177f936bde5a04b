/*
 * Serves queued two-byte local keys during a pause, oldest first, each stamping the last key time
 * and its key code before it runs through the sysop key table.
 */
#include "io/hot_keys_in_pause.h"

#include <string>

#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/sysop_keys.h>
#include <gatepost/time_of_day.h>

#include "door/lowlevel/local_keyboard.h"

namespace gatepost {

namespace {

// Only a two-byte key with a zero first byte is taken; with arrow words on, the four arrows stay
// queued for the next input.
bool ActsInAPause(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return false;
  if (Door.ArrowWords != 1) return true;
  const auto code = static_cast<unsigned char>(key[1]);
  return code != scan::kUp && code != scan::kDown && code != scan::kLeft && code != scan::kRight;
}

}  // namespace

void ServeHotKeysInPause() {
  for (std::string key = Keyboard().TakeFirst(ActsInAPause); !key.empty();
       key = Keyboard().TakeFirst(ActsInAPause)) {
    Door.LastKeyTime = SecondsNow();
    SetKeyCode(key);
    ApplySysopKey();
  }
}

}  // namespace gatepost
