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
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"
#include "dropfiles/text_rules.h"
#include "session/time_watch.h"

namespace gatepost {

namespace {

constexpr std::int16_t kDefaultKeyboardTimeout = 300;
constexpr std::int32_t kSecondsPerDay = 86400;

// The idle time at second `now` of the day.
std::int32_t IdleSecondsAt(std::int32_t now, std::int32_t lastKeyTime) {
  std::int32_t idle = now - lastKeyTime;
  // Behind the last key by more than half a day, the clock has passed midnight since; by less,
  // it was put back (summer time ending), which is no idle time.
  if (idle < 0) idle = -idle > kSecondsPerDay / 2 ? idle + kSecondsPerDay : 0;
  return idle;
}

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

// Only a serial port is closed and opened again in a long idle spell; on any other line the
// pause would hold back the caller's keys for nothing.
bool ReopensWhenIdle() {
  return RemoteCall() && CommIsSerialPort();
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

void CheckIdleAndTime(std::int32_t& lastKeyTime) {
  const std::int32_t idle = EndCallWhenOutOfTime(lastKeyTime);
  Console().MoveCursor(Door.CursorRow, Door.CursorCol);
  if (ReopensWhenIdle() && InReopenWindow(idle)) ReopenLine();
}

// Milliseconds until the idle time (seconds since `lastKeyTime`) reaches `seconds`; 0 when it
// has.
long MillisecondsUntilIdle(std::int32_t lastKeyTime, std::int32_t seconds) {
  const LocalTime now = TheClock().Now();
  const std::int32_t idle = IdleSecondsAt(SecondOfDay(now), lastKeyTime);
  if (idle >= seconds) return 0;
  return (seconds - idle) * 1000L - now.Millisecond;
}

// The next re-open: the start of a window ahead, or the next second inside one.
long MillisecondsUntilReopen(std::int32_t lastKeyTime) {
  const std::int32_t idle = IdleSeconds(lastKeyTime);
  for (const IdleWindow& window : kReopenWindows) {
    if (idle < window.from) return MillisecondsUntilIdle(lastKeyTime, window.from);
    if (idle <= window.to) return MillisecondsUntilIdle(lastKeyTime, idle + 1);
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
  // The time check's own pauses (its goodbye, a re-open) do not run it again.
  const DoorWatchOff watchOff;
  Guarded(TrapGroup::Core, [&] { CheckIdleAndTime(lastKeyTime); });
}

std::int32_t IdleSeconds(std::int32_t lastKeyTime) {
  return IdleSecondsAt(SecondsNow(), lastKeyTime);
}

std::int32_t EndCallWhenOutOfTime(std::int32_t& lastKeyTime) {
  if (lastKeyTime < 1) lastKeyTime = SecondsNow();
  const std::int32_t idle = IdleSeconds(lastKeyTime);
  Door.KeyboardTimeout = KeyboardTimeoutInForce();

  // The call ends from here: the goodbye's waits, on a line that may take nothing, watch
  // nothing more and give up after their bound.
  if (idle > Door.KeyboardTimeout) {
    SetCallEnding(true);
    SayOnTheLine(TimeoutLine(Door.KeyboardTimeout));
    Delay(2);
    DoorExit("Y");
  }
  if (Door.MinutesRemaining < 2) {
    SetCallEnding(true);
    SayOnTheLine("Sorry, but your time has expired!");
    DoorExit("Y");
  }
  return idle;
}

long MillisecondsUntilIdleLimit(std::int32_t lastKeyTime) {
  if (lastKeyTime < 1) return -1;
  return MillisecondsUntilIdle(lastKeyTime, KeyboardTimeoutInForce() + 1);
}

long MillisecondsUntilTimeCheck(std::int32_t lastKeyTime) {
  if (Door.MinutesRemaining < 2) return 0;
  // A last key time below 1 counts as now on every check: the idle time stays 0.
  if (lastKeyTime < 1) return -1;
  long due = MillisecondsUntilIdleLimit(lastKeyTime);
  if (ReopensWhenIdle()) due = Sooner(due, MillisecondsUntilReopen(lastKeyTime));
  return due;
}

void CarrierLost() {
  // The caller is gone: the words to the line below fail, and must not start this again.
  EnableCarrierEvent(false);
  Guarded(TrapGroup::Core, [] { TellTheSysop(); });
  DoorExit("N");
}

}  // namespace gatepost
