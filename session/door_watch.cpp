#include "session/door_watch.h"

#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/status_line.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_keyboard.h"
#include "io/hot_keys_in_pause.h"
#include "session/time_watch.h"

namespace gatepost {

namespace {

bool IsF8(const std::string& key) {
  return key == ExtendedKey(scan::kF8);
}

// The time fields follow the clock, and the status bar shows each new minute; past a limit
// the call ends.
void WatchTheClock() {
  const DoorWatchOff watchOff;
  Guarded(TrapGroup::Core, [] {
    static long shownMinute = -1;
    const long minute = SecondsNow() / 60;
    if (minute != shownMinute) {
      shownMinute = minute;
      StatusLine(kStatusClock);
    } else {
      UpdateTimeFields();
    }
    std::int32_t lastKey = Door.LastKeyTime;
    EndCallWhenOutOfTime(lastKey);
  });
}

}  // namespace

long WatchWhileTheDoorWaits(Waiting waiting, bool newKeys) {
  if (newKeys) {
    if (waiting == Waiting::kPause) {
      ServeHotKeysInPause();
    } else if (!Keyboard().TakeFirst(IsF8).empty()) {
      DoorExit("Y");
    }
  }
  WatchTheClock();
  return Sooner(MillisecondsToNextMinute(), MillisecondsUntilIdleLimit(Door.LastKeyTime));
}

}  // namespace gatepost
