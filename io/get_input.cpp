#include <gatepost/get_input.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <gatepost/comm.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/screen_control.h>
#include <gatepost/status_line.h>
#include <gatepost/sysop_keys.h>
#include <gatepost/time_of_day.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"
#include "door/session_hooks.h"
#include "io/caller_sequences.h"
#include "io/display_typed.h"
#include "io/input_steps.h"
#include "io/status_clock.h"

namespace gatepost {

namespace {

constexpr char kBackspace = 8;
// What Backspace sends on xterm, PuTTY and the Linux console.
constexpr char kDelete = 127;
constexpr char kEnter = 13;
constexpr int kWrapColumn = 80;

bool IsByte(const std::string& key, char byte) {
  return key.size() == 1 && key[0] == byte;
}

bool IsErase(const std::string& key) {
  return IsByte(key, kBackspace) || IsByte(key, kDelete);
}

// A one-byte key that may go into the input: above 31 but for DEL, and above 127 only when
// high characters are allowed.
bool IsPrintable(const std::string& key) {
  if (key.size() != 1) return false;
  auto code = static_cast<unsigned char>(key[0]);
  return code > 31 && code != 127 && (code < 127 || Door.HighAsciiInput != 0);
}

void Echo(const std::string& text, int fg, int bg) {
  const CallerOutputAtOnce echoNow;
  DisplayTyped(text, fg, bg, true);
}

void RubOut() {
  Door.InputText.pop_back();
  RubOutLastCell();
}

// Moves the partial last word to a new line. True when the line wrapped (the input is over).
bool WrapLastWord(int fg, int bg) {
  if (Door.CursorCol < kWrapColumn) return false;
  const std::size_t blank = Door.InputText.rfind(' ');
  if (blank == std::string::npos) return false;
  const std::size_t length = Door.InputText.size();
  const std::size_t afterBlank = blank + 1;
  const std::size_t tail = length - afterBlank;
  Door.CursorCol = static_cast<std::int16_t>(Door.CursorCol - static_cast<int>(tail));
  Echo(std::string(tail, ' '), fg, bg);
  NewLines(1);
  Echo(Door.InputText.substr(afterBlank), fg, bg);
  return true;
}

// The end on Enter, maximum length or an arrow word.
void EndInput() {
  if (Door.SkipNewLine == 1) {
    Door.SkipNewLine = 0;
    return;
  }
  NewLines(1);
}

const char* ArrowWord(int code) {
  switch (code) {
    case 72:
      return "UP";
    case 80:
      return "DOWN";
    case 75:
      return "LEFT";
    case 77:
      return "RIGHT";
    default:
      return nullptr;
  }
}

// Sleeps until a key from either side, or until the next moment a pass has something to do:
// the status bar's next change, the time checks, the end of the call's own time limit.
WaitResult WaitForNextPass(std::int32_t start, long timeout, long limit) {
  long due = Sooner(MillisecondsUntilStatusChange(), TimeWatchDue(Door.LastKeyTime));
  if (timeout != 0) due = Sooner(due, MillisecondsUntilSecondOfDay(start + limit + 1));
  unsigned watch = kWatchLocalKeys;
  if (Door.LocalMode == 0) watch |= kWatchCallerInput;
  return WaitFor(watch, due);
}

CallerSequences callerSequences;

// The caller's next byte of their own, 0 when none has come: escape sequences from the
// caller's terminal are read through whole and never become keys, a bounded part a pass.
int ReadCallerByte() {
  for (int read = 0; read < kMostCallerBytesPerPass && CharsWaiting() == 1; ++read) {
    const int byte = ReadChar();
    // Any key the caller presses, a swallowed one too, shows the caller is there.
    const LocalTime now = TheClock().Now();
    Door.LastKeyTime = SecondOfDay(now);
    const int own = callerSequences.Feed(static_cast<unsigned char>(byte), DayMilliseconds(now));
    if (own >= 0) return own;
  }
  return 0;
}

// True when `only` is empty or names the key, whatever its case.
bool IsAmong(const std::string& key, std::string_view only) {
  if (only.empty()) return true;
  if (key.size() != 1) return false;
  const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return only.find(upper) != std::string_view::npos;
}

// A key typed by either side: Backspace, Enter or a character goes into the input, anything
// else (and, when `only` names keys, every key it does not name) is passed over unseen. True
// when the input is over.
bool TypeKey(const std::string& key, int maxLen, int fg, int bg, std::string_view only) {
  if (!IsAmong(key, only)) return false;
  if (IsErase(key)) {
    if (!Door.InputText.empty()) RubOut();
    return false;
  }
  if (IsByte(key, kEnter)) {
    EndInput();
    return true;
  }
  if (!IsPrintable(key)) return false;
  Echo(key, fg, bg);
  Door.InputText += key;
  if (WrapLastWord(fg, bg)) return true;
  if (maxLen > 0 && Door.InputText.size() >= static_cast<std::size_t>(maxLen)) {
    EndInput();
    return true;
  }
  return false;
}

// The sysop's key, typed into the input and then through the hot-key table. True when the
// input is over.
bool TakeSysopKey(const std::string& key, int maxLen, int fg, int bg, std::string_view only) {
  if (TypeKey(key, maxLen, fg, bg, only)) return true;
  SetKeyCode(key);
  switch (ApplySysopKey()) {
    case SysopKeyOutcome::kGoOn:
      return false;
    case SysopKeyOutcome::kInputEnds:
      EndInput();
      return true;
    case SysopKeyOutcome::kReturnNow:
      return true;
  }
  return false;
}

// The caller's key: an arrow word when those are on, else typed into the input. True when
// the input is over.
bool TakeCallerKey(int byte, int maxLen, int fg, int bg, std::string_view only) {
  const std::string key(1, static_cast<char>(byte));
  SetKeyCode(key);
  if (Door.ArrowWords == 1) {
    if (const char* word = ArrowWord(Door.KeyCode)) {
      Door.InputText = word;
      EndInput();
      return true;
    }
  }
  return TypeKey(key, maxLen, fg, bg, only);
}

void ReadInput(int maxLen, long timeout, int fg, int bg, std::string_view only) {
  Door.InputText.clear();
  // Only the status line draws on the bar while the input goes on, but for the sysop's keys.
  ForgetStatusClockShown();
  // The idle time runs on from the last key, across prompts: a caller who presses nothing
  // reaches the idle limit at a prompt that asks again and again as anywhere else.
  const std::int32_t start = SecondsNow();
  if (Door.LastKeyTime < 1) Door.LastKeyTime = start;
  const long limit = std::labs(timeout);

  std::int32_t lastPass = start;
  for (;;) {
    const WaitResult ready = WaitForNextPass(start, timeout, limit);
    const std::int32_t now = SecondsNow();
    RefreshStatusClock(now, lastPass);
    lastPass = now;

    if (Door.LocalMode == 0 && CarrierAbsent() == 1) RunCarrierLost();

    std::int32_t lastKey = Door.LastKeyTime;
    RunTimeWatch(lastKey);

    // The sysop's key has its turn first, and the caller's byte is read only while the input
    // goes on: a key that ends the input leaves the other side's key waiting, never lost.
    if (ready.localKey) {
      const std::string local = Keyboard().NextKey();
      if (!local.empty()) {
        Door.LastKeyTime = now;
        const bool over = TakeSysopKey(local, maxLen, fg, bg, only);
        ForgetStatusClockShown();
        if (over) return;
      }
    }
    if (Door.LocalMode == 0 && ready.callerInput) {
      const int byte = ReadCallerByte();
      if (byte != 0 && TakeCallerKey(byte, maxLen, fg, bg, only)) return;
    }

    // Seconds after midnight: across midnight the difference turns negative and never ends it.
    if (timeout != 0 && now - start > limit) {
      Door.InputText = "-1";
      return;
    }
  }
}

}  // namespace

void GetInput(int maxLen, long timeout, int fg, int bg) {
  Guarded(TrapGroup::Core, [&] { ReadInput(maxLen, timeout, fg, bg, {}); });
}

void GetKeyAmong(std::string_view keys, long timeout, int fg, int bg) {
  Guarded(TrapGroup::Core, [&] { ReadInput(1, timeout, fg, bg, keys); });
}

void SetKeyCode(const std::string& key) {
  unsigned low = key.size() > 0 ? static_cast<unsigned char>(key[0]) : 0U;
  unsigned high = key.size() > 1 ? static_cast<unsigned char>(key[1]) : 0U;
  Door.KeyCode = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void DropTypeAhead() {
  if (Door.LocalMode == 0) FlushInput();
  Keyboard().DropTypedKeys();
}

}  // namespace gatepost
