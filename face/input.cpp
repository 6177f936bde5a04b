// The call's input: one loop over both keyboards that keeps the status bar and the limits as
// GetInput does, and hands back whole keys.
#include <gatepost/door.h>

#include <gatepost/comm.h>
#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/status_line.h>
#include <gatepost/sysop_keys.h>
#include <gatepost/text.h>
#include <gatepost/time_of_day.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"
#include "door/session_hooks.h"
#include "face/door_text.h"
#include "face/face_input.h"
#include "face/key_decoder.h"
#include "io/display_typed.h"
#include "io/input_steps.h"
#include "io/status_clock.h"

namespace gatepost {

namespace {

// The column at which an echoed character fills the row.
constexpr int kLastColumn = 80;

// One decoder kept across nextKey calls, so keys typed ahead and a half-received sequence outlast
// a single read; ResetFaceInput empties it.
KeyDecoder& CallerKeys() {
  static KeyDecoder decoder;
  return decoder;
}

// Milliseconds into the day; the count falls back at midnight, which the decoder treats as an
// ended pause.
long NowMs() {
  return DayMilliseconds(TheClock().Now());
}

// The sysop's key: an ordinary one is a key of the input, an extended one a hot key.
std::optional<Key> SysopKey(const std::string& local) {
  // The raw key is recorded first; a single byte becomes a key through KeyOfByte (none for NUL or
  // LF), and longer strings go to ApplySysopKey and give no key.
  SetKeyCode(local);
  if (local.size() == 1) return KeyOfByte(static_cast<unsigned char>(local[0]));
  ApplySysopKey();
  return std::nullopt;
}

void ReadCallerBytes() {
  // At most kMostCallerBytesPerPass per pass, so a flood of caller bytes cannot hold off the
  // clock, carrier and time checks; each byte is stamped for the decoder's pause rule.
  for (int read = 0; read < kMostCallerBytesPerPass && CharsWaiting() == 1; ++read) {
    const int byte = ReadChar();
    SetKeyCode(std::string(1, static_cast<char>(byte)));
    CallerKeys().Feed(static_cast<unsigned char>(byte), NowMs());
  }
}

void Echo(const std::string& utf8, Colour fg, Colour bg) {
  const CallerOutputAtOnce echoNow;
  // Read before DisplayTyped moves the cursor.
  const bool lastColumn = Door.CursorCol >= kLastColumn;
  DisplayTyped(Cp437FromUtf8(utf8), static_cast<int>(fg), static_cast<int>(bg) & 7, true);
  // The caller's terminal went on at the next row.
  if (lastColumn) NewLines(1);
}

bool IsTypable(const Key& key) {
  // Named keys, control characters below 32 and DEL are left out.
  return key.isCharacter() && key.character >= 32 && key.character != 127;
}

}  // namespace

void ResetFaceInput() {
  CallerKeys().Reset();
}

// Hands back a key already decoded without waiting; otherwise each pass sleeps until the soonest
// of the bar's clock change, the time watch, the timeout and a decoder pause ending, then services
// the clock, carrier, time warning and both keyboards. With no timeout it waits until a key comes.
std::optional<Key> Call::nextKey(std::optional<std::chrono::milliseconds> timeout) {
  KeyDecoder& decoder = CallerKeys();
  if (std::optional<Key> key = decoder.Take(NowMs())) return key;
  const LocalTime start = TheClock().Now();
  // A value below 1 counts as unset, so the time watch gets a base.
  if (Door.LastKeyTime < 1) Door.LastKeyTime = SecondsNow();
  std::int32_t lastPass = SecondsNow();
  const bool remote = Door.LocalMode == 0;
  for (;;) {
    long due = Sooner(MillisecondsUntilStatusChange(), TimeWatchDue(Door.LastKeyTime));
    if (timeout) {
      const long left =
          static_cast<long>(timeout->count()) - MillisecondsBetween(start, TheClock().Now());
      // Spent time clamps to 0 so WaitFor comes back at once.
      due = Sooner(due, left < 0 ? 0 : left);
    }
    due = Sooner(due, decoder.MillisecondsUntilPauseEnds(NowMs()));
    const WaitResult ready =
        WaitFor(kWatchLocalKeys | (remote ? kWatchCallerInput : kWatchTimeOnly), due);

    const std::int32_t now = SecondsNow();
    RefreshStatusClock(now, lastPass);
    lastPass = now;
    if (remote && CarrierAbsent() == 1) RunCarrierLost();
    watchTimeRunningOut();
    std::int32_t lastKey = Door.LastKeyTime;
    RunTimeWatch(lastKey);

    if (ready.localKey) {
      const std::string local = Keyboard().NextKey();
      if (!local.empty()) {
        // Any local key counts as activity for the time watch, even one that yields no key.
        Door.LastKeyTime = now;
        // A hot key may have drawn anything on the bar.
        ForgetStatusClockShown();
        if (std::optional<Key> key = SysopKey(local)) return key;
      }
    }
    if (remote && ready.callerInput) {
      ReadCallerBytes();
      // Caller bytes count as activity even before they make a whole key.
      Door.LastKeyTime = now;
    }
    // Checked after both sources, so keys from this pass and an Esc whose pause just ended come
    // out.
    if (std::optional<Key> key = decoder.Take(NowMs())) return key;
    if (timeout && MillisecondsBetween(start, TheClock().Now()) >= timeout->count()) {
      return std::nullopt;
    }
  }
}

std::optional<Key> Call::key(std::chrono::seconds timeout) {
  return nextKey(std::chrono::milliseconds(timeout));
}

std::optional<std::string> Call::line(const LineOptions& options) {
  // Only the status line draws on the bar while the line goes on, but for the sysop's keys: an
  // echo redraws the clock only where it changed.
  ForgetStatusClockShown();
  const LocalTime start = TheClock().Now();
  const auto limit = std::chrono::milliseconds(options.timeout);
  std::string text;
  std::size_t count = 0;
  for (;;) {
    const auto spent = std::chrono::milliseconds(MillisecondsBetween(start, TheClock().Now()));
    // The timeout covers the whole line: with 30 s allowed and 12 s spent, the next key waits at
    // most 18 s; once spent, a zero wait makes one pass for keys already there.
    const std::optional<Key> key = nextKey(spent < limit ? limit - spent : limit - limit);
    if (!key) {
      NewLines(1);
      return std::nullopt;
    }
    if (key->name == NamedKey::Enter) {
      NewLines(1);
      return text;
    }
    if (key->name == NamedKey::Backspace) {
      // Backspace on an empty line is ignored.
      if (count == 0) continue;
      DropLastCharacter(text);
      --count;
      RubOutLastCell();
    } else if (IsTypable(*key) && count < options.max) {
      text += key->text();
      ++count;
      // With a mask the screen shows the mask character while text keeps the real one.
      Echo(Utf8Of(options.mask ? *options.mask : key->character), options.colour,
           options.background);
    }
  }
}

// Compares through UpperCase and returns the character as given in keys, so with "yn" a typed 'Y'
// returns 'y'; named keys and characters from 128 up are passed over, and an empty keys never
// returns.
char Call::choose(std::string_view keys) {
  for (;;) {
    const std::optional<Key> key = nextKey(std::nullopt);
    if (!key || !key->isCharacter() || key->character >= 128) continue;
    const std::string typed = UpperCase(std::string(1, static_cast<char>(key->character)));
    for (char wanted : keys) {
      if (UpperCase(std::string(1, wanted)) == typed) return wanted;
    }
  }
}

}  // namespace gatepost
