#include <gatepost/check_time.h>

#include <gatepost/comm.h>
#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/screen_control.h>
#include <gatepost/status_line.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"
#include "dropfiles/text_rules.h"
#include "session/time_watch.h"

namespace gatepost {

namespace {

constexpr std::int16_t kDefaultKeyboardTimeout = 300;

struct IdleWindow {
  std::int32_t from;
  std::int32_t to;
};
constexpr IdleWindow kReopenWindows[] = {{50, 55}, {110, 115}};

bool InReopenWindow(std::int32_t idle) {
  for (const IdleWindow& window : kReopenWindows) {
    if (idle >= window.from && idle <= window.to) return true;
  }
  return false;
}

std::int16_t KeyboardTimeoutInForce() {
  return Door.KeyboardTimeout < 60 ? kDefaultKeyboardTimeout : Door.KeyboardTimeout;
}

bool RemoteCall() {
  return Door.BaudRate != "LOCAL" || Door.LocalMode == 0;
}

// "Keyboard timeout after 5.0 minutes . . ." for 300 seconds, "... 1.50 ..." for 90.
std::string TimeoutLine(int seconds) {
  return "Keyboard timeout after" + BlankedNumberText(seconds / 60) + "." +
         std::to_string(((seconds % 60) * 100) / 60) + " minutes . . .";
}

void SayOnTheLine(const std::string& text) {
  NewLines(1);
  Display(text, 12, 0, 0, 1, 0, 0, 1, 1);
}

// Closing and opening the line again in a long idle spell; a line that is gone, or that does
// not open again, ends the call as a lost carrier does.
void ReopenLine() {
  EnableCarrierEvent(false);
  CloseComm();
  Delay(2);
  int failed = OpenComm(Door.ComPort, Door.IrqNumber, 8, 0, 0, 3);
  if (failed != 0 || CarrierAbsent() == 1) CarrierLost();
  BindCarrierEvent(CarrierLost);
  EnableCarrierEvent(true);
  Door.LocalMode = 0;
}

// The keyboard time-out and the end of the caller's time; returns the idle seconds.
std::int32_t EndWhenOutOfTime(std::int32_t& lastKeyTime) {
  if (lastKeyTime < 1) lastKeyTime = SecondsNow();
  const std::int32_t idle = SecondsNow() - lastKeyTime;
  Door.KeyboardTimeout = KeyboardTimeoutInForce();

  if (idle > Door.KeyboardTimeout) {
    SayOnTheLine(TimeoutLine(Door.KeyboardTimeout));
    Delay(2);
    DoorExit("Y");
  }
  if (Door.MinutesRemaining < 2) {
    SayOnTheLine("Sorry, but your time has expired!");
    DoorExit("Y");
  }
  return idle;
}

void CheckIdleAndTime(std::int32_t& lastKeyTime) {
  const std::int32_t idle = EndWhenOutOfTime(lastKeyTime);
  Console().MoveCursor(Door.CursorRow, Door.CursorCol);
  if (RemoteCall() && InReopenWindow(idle)) ReopenLine();
}

// When the idle time (seconds since `lastKeyTime`) first exceeds the limit; -1 past midnight.
long MillisecondsUntilIdleLimit(std::int32_t lastKeyTime) {
  return MillisecondsUntilSecondOfDay(static_cast<long>(lastKeyTime) + KeyboardTimeoutInForce() +
                                      1);
}

// The next re-open: the start of a window ahead, or the next second inside one.
long MillisecondsUntilReopen(std::int32_t lastKeyTime) {
  const std::int32_t idle = SecondsNow() - lastKeyTime;
  for (const IdleWindow& window : kReopenWindows) {
    if (idle < window.from) return MillisecondsUntilSecondOfDay(lastKeyTime + window.from);
    if (idle <= window.to) return MillisecondsUntilSecondOfDay(SecondsNow() + 1L);
  }
  return -1;
}

void TellTheSysop() {
  if (Door.ScreenOn != -1) return;
  ClearScreen(0);
  LocalConsole& console = Console();
  console.SetColor(12, 0);
  console.MoveCursor(10, 20);
  console.Write("Carrier lost ...");
  console.SetColor(11, 0);
  console.Write(" Loading ");
  console.WriteText(Door.BbsName);
  console.NewLine();
}

}  // namespace

void CheckTime(std::int32_t& lastKeyTime) {
  Guarded(TrapGroup::Core, [&] { CheckIdleAndTime(lastKeyTime); });
}

long MillisecondsUntilTimeCheck(std::int32_t lastKeyTime) {
  if (Door.MinutesRemaining < 2) return 0;
  // A last key time below 1 counts as now on every check: the idle time stays 0.
  if (lastKeyTime < 1) return -1;
  long due = MillisecondsUntilIdleLimit(lastKeyTime);
  if (RemoteCall()) due = Sooner(due, MillisecondsUntilReopen(lastKeyTime));
  return due;
}

long WatchWhileOutputWaits(bool newKeys) {
  if (newKeys && Keyboard().HoldKeysFinding(ExtendedKey(scan::kF8))) DoorExit("Y");
  Guarded(TrapGroup::Core, [] {
    // The time fields follow the clock, and the status bar shows each new minute.
    static long shownMinute = -1;
    const long minute = SecondsNow() / 60;
    if (minute != shownMinute) {
      shownMinute = minute;
      StatusLine(kStatusClock);
    } else {
      UpdateTimeFields();
    }
    std::int32_t lastKey = Door.LastKeyTime;
    EndWhenOutOfTime(lastKey);
  });
  long idleLimit = Door.LastKeyTime < 1 ? -1 : MillisecondsUntilIdleLimit(Door.LastKeyTime);
  return Sooner(MillisecondsToNextMinute(), idleLimit);
}

void CarrierLost() {
  // The caller is gone: the words to the line below fail, and must not start this again.
  EnableCarrierEvent(false);
  Guarded(TrapGroup::Core, [] { TellTheSysop(); });
  DoorExit("N");
}

}  // namespace gatepost
