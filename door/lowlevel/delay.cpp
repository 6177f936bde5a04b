/*
 * Second-based pauses built on the millisecond waits.
 */
#include <gatepost/delay.h>

#include "door/lowlevel/local_keyboard.h"
#include "door/lowlevel/wait.h"

namespace gatepost {

void Delay(int seconds) {
  Pause(seconds * 1000L);
}

void PauseForLocalKey(int seconds) {
  // Waits only for a positive count; the key is taken either way.
  if (seconds > 0) WaitFor(kWatchLocalKeys, seconds * 1000L);
  Keyboard().NextKey();
}

}  // namespace gatepost
