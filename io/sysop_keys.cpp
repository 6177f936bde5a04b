#include <gatepost/sysop_keys.h>

#include <cstdint>
#include <limits>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/status_line.h>

#include "door/lowlevel/local_keyboard.h"
#include "door/session_hooks.h"

namespace gatepost {

namespace {

// KeyCode of an extended key: its scan code in the high byte.
constexpr int Extended(unsigned char scanCode) {
  return scanCode * 256;
}

constexpr int kEscape = 27;

// The adjustments have no limit of their own; they stop at the ends of their fields rather
// than wrap around.
template <class Field>
Field Saturated(long long value) {
  if (value > std::numeric_limits<Field>::max()) return std::numeric_limits<Field>::max();
  if (value < std::numeric_limits<Field>::min()) return std::numeric_limits<Field>::min();
  return static_cast<Field>(value);
}

void AdjustTime(int minutes) {
  Door.TimeAdjust = Saturated<std::int16_t>(static_cast<long long>(Door.TimeAdjust) + minutes);
  StatusLine(kStatusClock);
}

void AdjustLevel(int step) {
  Door.SecurityLevel = Saturated<std::int32_t>(static_cast<long long>(Door.SecurityLevel) + step);
  StatusLine(kStatusFull);
}

// The flags hold -1 for yes; anything else counts as no.
void ToggleAndShowHelp(std::int16_t& flag) {
  flag = flag == -1 ? 0 : -1;
  Door.HelpLineShown = 0;
  SysopHelpLine();
}

// Only PCBoard's files carry the sysop-next flag; the status is redrawn either way.
void ToggleNextFlag(const std::string& mark) {
  if (DropFileIsPcboardFamily()) {
    Door.SysopNextFlag = Door.SysopNextFlag == mark ? " " : mark;
  }
  if (Door.ScreenOn == -1) StatusLine(kStatusFull);
}

// With ArrowWords 1 the arrows end the input with a word and PgUp/PgDn/Ins/Del take over
// the time and level keys; otherwise the arrows adjust and that block does nothing.
SysopKeyOutcome EndWithWord(const char* word) {
  Door.InputText = word;
  return SysopKeyOutcome::kInputEnds;
}

SysopKeyOutcome ApplyKey(int code) {
  const bool words = Door.ArrowWords == 1;
  switch (code) {
    case Extended(scan::kUp):
      if (words) return EndWithWord("UP");
      AdjustTime(-5);
      break;
    case Extended(scan::kDown):
      if (words) return EndWithWord("DOWN");
      AdjustTime(5);
      break;
    case Extended(scan::kLeft):
      if (words) return EndWithWord("LEFT");
      AdjustLevel(-1);
      break;
    case Extended(scan::kRight):
      if (words) return EndWithWord("RIGHT");
      AdjustLevel(1);
      break;
    case Extended(scan::kPgUp):
      if (words) AdjustTime(-5);
      break;
    case Extended(scan::kPgDn):
      if (words) AdjustTime(5);
      break;
    case Extended(scan::kIns):
      if (words) AdjustLevel(1);
      break;
    case Extended(scan::kDel):
      if (words) AdjustLevel(-1);
      break;
    case kEscape:
      if (Door.ChatActive != 1) break;
      Door.InputText = std::string(1, static_cast<char>(kEscape));
      return SysopKeyOutcome::kReturnNow;
    case Extended(scan::kHome):
      SysopHelpLine();
      break;
    case Extended(scan::kF3):
      ToggleAndShowHelp(Door.PrinterOn);
      break;
    case Extended(scan::kF4):
      ToggleAndShowHelp(Door.PageBell);
      break;
    case Extended(scan::kF5):
      SysopShell();
      break;
    case Extended(scan::kF7):
      ToggleAndShowHelp(Door.CallerAlarm);
      break;
    case Extended(scan::kF8):
      RunEndCall("Y");
    case Extended(scan::kF9):
      LocalDisplayToggle();
      break;
    case Extended(scan::kF10):
      if (Door.ChatActive != 1) SysopChat();
      break;
    case Extended(scan::kAltX):
      ToggleNextFlag("X");
      break;
    case Extended(scan::kAltN):
      ToggleNextFlag("N");
      break;
    default:
      break;
  }
  return SysopKeyOutcome::kGoOn;
}

}  // namespace

SysopKeyOutcome ApplySysopKey() {
  SysopKeyOutcome outcome = SysopKeyOutcome::kGoOn;
  Guarded(TrapGroup::Core, [&] { outcome = ApplyKey(Door.KeyCode); });
  return outcome;
}

}  // namespace gatepost
