#include <cstdint>
#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/status_line.h>
#include <gatepost/sysop_keys.h>
#include <gatepost/text.h>
#include <gatepost/time_of_day.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/session_hooks.h"
#include "io/screens_kept.h"

namespace gatepost {

namespace {

const std::string kEscape(1, '\x1b');

std::string HourMinute(const LocalTime& time) {
  return TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute);
}

int MinuteOfDay(const LocalTime& time) {
  return time.Hour * 60 + time.Minute;
}

void PutLocalCursor() {
  Console().MoveCursor(Door.CursorRow, Door.CursorCol);
}

}  // namespace

void SysopChat() {
  Guarded(TrapGroup::Core, [] {
    ScreensTaken before;
    Door.LastKeyTime = SecondsNow();
    const std::int16_t screenWas = Door.ScreenOn;
    Door.ScreenOn = -1;
    ClearScreen(0);
    // A display switched off hid the cursor; the sysop types in this chat too.
    if (screenWas == 0) Console().ShowCursor(true);

    const LocalTime begun = TheClock().Now();
    Display("Sysop CHAT active at " + HourMinute(begun), 15, 0, 0, 0, 0, 0, 1);
    const int start = MinuteOfDay(begun);
    Door.ChatActive = 1;
    Door.CursorRow = 3;
    Door.CursorCol = 1;

    // Both sides type lines into the inner input until the sysop's Esc ends it.
    for (;;) {
      PutLocalCursor();
      if (Door.InputText == kEscape) break;
      GetInput(0, 0, 10, 0);
      PutLocalCursor();
    }

    Door.InputText.clear();
    Door.LastKeyTime = SecondsNow();
    std::int32_t lastKey = Door.LastKeyTime;
    RunTimeWatch(lastKey);
    NewLines(2);
    const LocalTime ended = TheClock().Now();
    Display("Sysop CHAT ended at " + HourMinute(ended), 15, 0, 0, 0, 0, 0, 1);

    // The minutes spent in chat are given back, also when the chat ran past midnight.
    int length = MinuteOfDay(ended) - start;
    if (length < 0) length += 1440;
    int adjusted = Door.TimeAdjust - length;
    Door.TimeAdjust = static_cast<std::int16_t>(adjusted < -32768 ? -32768 : adjusted);
    StatusLine(kStatusClock);

    Door.ChatActive = 0;
    Door.ScreenOn = screenWas;
    if (screenWas == 0) {
      LocalConsole& console = Console();
      console.SetColor(7, 0);
      console.SetWindow(1, 25);
      console.Clear();
      console.ShowCursor(false);
    }
    // Both sides are back where the chat found them, at the same prompt.
    before.DrawAgain();
  });
}

}  // namespace gatepost
