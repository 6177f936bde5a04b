#include <gatepost/get_input.h>

#include <cstdint>
#include <cstdlib>

#include <gatepost/comm.h>
#include <gatepost/display.h>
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
#include "io/input_steps.h"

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
  Door.RawText = 1;
  Display(text, fg, bg);
}

void RubOut() {
  Door.InputText.pop_back();
  RubOutLastCell();
}

// Moves the partial last word to a new line. True when the line wrapped (the input is over).
bool WrapLastWord(int fg, int bg) {
  std::size_t blank = Door.InputText.rfind(' ');
  if (Door.CursorCol < kWrapColumn || blank == std::string::npos) return false;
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
// caller's terminal are read through whole and never become keys.
int ReadCallerByte() {
  while (CharsWaiting() == 1) {
    const int byte = ReadChar();
    const int own =
        callerSequences.Feed(static_cast<unsigned char>(byte), DayMilliseconds(TheClock().Now()));
    if (own >= 0) return own;
  }
  return 0;
}

void ReadInput(int maxLen, long timeout, int fg, int bg) {
  Door.InputText.clear();
  Door.LastKeyTime = SecondsNow();
  const std::int32_t start = Door.LastKeyTime;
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

    std::string remote;
    int remoteCode = 0;
    if (Door.LocalMode == 0) {
      remote = std::string(1, static_cast<char>(ready.callerInput ? ReadCallerByte() : 0));
      SetKeyCode(remote);
      remoteCode = Door.KeyCode;
    }

    const std::string local = ready.localKey ? Keyboard().NextKey() : std::string();

    if (Door.ArrowWords == 1) {
      if (const char* word = ArrowWord(remoteCode)) {
        Door.InputText = word;
        EndInput();
        return;
      }
    }

    if (IsErase(remote) || IsErase(local)) {
      if (!Door.InputText.empty()) RubOut();
    } else if (IsByte(remote, kEnter) || IsByte(local, kEnter)) {
      EndInput();
      return;
    } else if (IsPrintable(local) || IsPrintable(remote)) {
      // When both sides typed a character in the same pass, the sysop's is taken.
      const std::string& typed = IsPrintable(local) ? local : remote;
      Door.LastKeyTime = now;
      Echo(typed, fg, bg);
      Door.InputText += typed;
      if (WrapLastWord(fg, bg)) return;
      if (maxLen > 0 && Door.InputText.size() >= static_cast<std::size_t>(maxLen)) {
        EndInput();
        return;
      }
    }

    if (!local.empty()) {
      Door.LastKeyTime = now;
      SetKeyCode(local);
      switch (ApplySysopKey()) {
        case SysopKeyOutcome::kGoOn:
          break;
        case SysopKeyOutcome::kInputEnds:
          EndInput();
          return;
        case SysopKeyOutcome::kReturnNow:
          return;
      }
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
  Guarded(TrapGroup::Core, [&] { ReadInput(maxLen, timeout, fg, bg); });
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
