#include <gatepost/check_time.h>

#include <gatepost/comm.h>
#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/screen_control.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/serial/comm_control.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::int16_t kDefaultKeyboardTimeout = 300;

bool InReopenWindow(std::int32_t idle) {
  return (idle >= 50 && idle <= 55) || (idle >= 110 && idle <= 115);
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
  if (lastKeyTime < 1) lastKeyTime = SecondsNow();
  const std::int32_t idle = SecondsNow() - lastKeyTime;
  if (Door.KeyboardTimeout < 60) Door.KeyboardTimeout = kDefaultKeyboardTimeout;

  if (idle > Door.KeyboardTimeout) {
    SayOnTheLine(TimeoutLine(Door.KeyboardTimeout));
    Delay(2);
    DoorExit("Y");
  }
  if (Door.MinutesRemaining < 2) {
    SayOnTheLine("Sorry, but your time has expired!");
    DoorExit("Y");
  }

  Console().MoveCursor(Door.CursorRow, Door.CursorCol);
  const bool remote = Door.BaudRate != "LOCAL" || Door.LocalMode == 0;
  if (remote && InReopenWindow(idle)) ReopenLine();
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

void CarrierLost() {
  // The caller is gone: the words to the line below fail, and must not start this again.
  EnableCarrierEvent(false);
  Guarded(TrapGroup::Core, [] { TellTheSysop(); });
  DoorExit("N");
}

}  // namespace gatepost
