#include <gatepost/display.h>

#include <algorithm>
#include <string_view>

#include <gatepost/ansi_color.h>
#include <gatepost/comm.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/screen_control.h>
#include <gatepost/status_line.h>
#include <gatepost/text.h>

#include "door/lowlevel/cursor_sequence.h"
#include "door/lowlevel/local_console.h"
#include "io/display_typed.h"
#include "io/status_clock.h"

namespace gatepost {

namespace {

constexpr std::string_view kMarkers = "~`@^|{}";
const std::string kReset = "\x1b[0m";

int MarkerColour(char marker) {
  return 9 + static_cast<int>(kMarkers.find(marker));
}

bool IsMarker(char c) {
  return kMarkers.find(c) != std::string_view::npos;
}

// The coloured form, knowing of every byte whether it came from the text or is one of the
// door's own sequences: the sysop's copy shows the text's bytes as glyphs, so that no outside
// text (a name from the drop file, the caller's typing) acts on the sysop's terminal.
class Marked {
 public:
  static Marked Text(std::string_view text) { return Marked(text, true); }
  static Marked Sequence(std::string_view sequence) { return Marked(sequence, false); }

  std::size_t size() const { return bytes_.size(); }
  char operator[](std::size_t at) const { return bytes_[at]; }
  void Set(std::size_t at, char byte) { bytes_[at] = byte; }
  std::size_t Find(char byte, std::size_t from) const { return bytes_.find(byte, from); }
  Marked Part(std::size_t from, std::size_t count = std::string::npos) const {
    Marked part;
    part.bytes_ = bytes_.substr(from, count);
    part.fromText_ = fromText_.substr(from, count);
    return part;
  }
  friend Marked operator+(Marked left, const Marked& right) {
    left.bytes_ += right.bytes_;
    left.fromText_ += right.fromText_;
    return left;
  }
  const std::string& Bytes() const { return bytes_; }

  // Runs of bytes of one origin, in order: each(bytes, fromText).
  template <typename Each>
  void ForEachRun(Each each) const {
    for (std::size_t start = 0; start < bytes_.size();) {
      std::size_t end = fromText_.find_first_not_of(fromText_[start], start);
      if (end == std::string::npos) end = bytes_.size();
      each(std::string_view(bytes_).substr(start, end - start), fromText_[start] == kFromText);
      start = end;
    }
  }

 private:
  static constexpr char kFromText = 't';
  static constexpr char kFromDoor = 'd';
  Marked() = default;
  Marked(std::string_view bytes, bool fromText)
      : bytes_(bytes), fromText_(bytes.size(), fromText ? kFromText : kFromDoor) {}

  std::string bytes_;
  std::string fromText_;
};

// Makes a colour sequence blink the way the door always has: a bright colour is sent as its
// sequence followed by a copy whose intensity digit became the blink digit; a normal colour
// has its reset digit turned into the blink digit.
Marked BlinkPatched(const Marked& colour, const Marked& rest, int fg) {
  if (fg > 7) {
    Marked patched = colour + colour + rest;
    patched.Set(12, '5');
    return patched;
  }
  Marked patched = colour + rest;
  patched.Set(2, '5');
  return patched;
}

bool PrefixGroupAt(const std::string& text, std::size_t i, std::size_t& length) {
  auto at = [&](std::size_t k) { return i + k < text.size() ? text[i + k] : '\0'; };
  if (((at(0) == '%' && at(1) == '*') || (at(0) == '*' && at(1) == '%')) && IsMarker(at(2))) {
    length = 3;
    return true;
  }
  if ((at(0) == '*' || at(0) == '%') && IsMarker(at(1))) {
    length = 2;
    return true;
  }
  return false;
}

// One scan from left to right; after a deletion the scan goes on at the next position, so
// the character that moved into the deleted group's place is not looked at again.
std::string DeletePrefixGroups(const std::string& text) {
  std::string plain = text;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    std::size_t length = 0;
    if (PrefixGroupAt(plain, i, length)) plain.erase(i, length);
  }
  return plain;
}

void DeleteFirst(std::string& text, char marker) {
  std::size_t at = text.find(marker);
  if (at != std::string::npos) text.erase(at, 1);
}

// One pass of the markup: the leftmost marker that occurs again later. Returns false when
// no pair is left.
bool ApplyOnePair(Marked& coloured, std::string& plain, const Marked& base, int fg, int bg,
                  int blink) {
  std::size_t open = std::string::npos;
  std::size_t close = std::string::npos;
  for (std::size_t i = 0; i < coloured.size(); ++i) {
    if (!IsMarker(coloured[i])) continue;
    std::size_t next = coloured.Find(coloured[i], i + 1);
    if (next != std::string::npos) {
      open = i;
      close = next;
      break;
    }
  }
  if (open == std::string::npos) return false;
  char marker = coloured[open];
  int colour = MarkerColour(marker);
  bool pairBlinks = false;
  std::size_t prefix = 0;
  if (open >= 2 && ((coloured[open - 2] == '%' && coloured[open - 1] == '*') ||
                    (coloured[open - 2] == '*' && coloured[open - 1] == '%'))) {
    colour -= 8;
    pairBlinks = true;
    prefix = 2;
  } else if (open >= 1 && coloured[open - 1] == '*') {
    colour -= 8;
    prefix = 1;
  } else if (open >= 1 && coloured[open - 1] == '%') {
    pairBlinks = true;
    prefix = 1;
  }
  Marked before = coloured.Part(0, open - prefix);
  Marked inner = coloured.Part(open + 1, close - open - 1);
  Marked after = coloured.Part(close + 1);
  Marked pairColour = Marked::Sequence(AnsiColor(colour, bg));
  Marked middle = pairBlinks ? BlinkPatched(pairColour, inner, colour) : pairColour + inner;
  Marked rest = blink != 0 ? BlinkPatched(base, after, fg) : base + after;
  const Marked reset = Marked::Sequence(kReset);
  coloured = before + reset + middle + reset + rest;
  DeleteFirst(plain, marker);
  DeleteFirst(plain, marker);
  return true;
}

// The caller's cursor put where the door's is (row and column already in range).
void AppendPosition(std::string& out) {
  out += CursorSequence(Door.CursorRow, Door.CursorCol, 'f').View();
}

std::string PositionSequence() {
  std::string sequence;
  AppendPosition(sequence);
  return sequence;
}

void ShowRunOnConsole(std::string_view bytes, bool fromText) {
  if (fromText) {
    Console().WriteText(bytes);
    return;
  }
  // The door's own sequences one at a time, as an echo's go: the console leaves out a move to
  // where its cursor was just moved.
  while (!bytes.empty()) {
    std::size_t next = bytes.find('\x1b', 1);
    if (next == std::string_view::npos) next = bytes.size();
    Console().WriteSequence(bytes.substr(0, next));
    bytes.remove_prefix(next);
  }
}

// What Display does with the shaped text: the caller's bytes before the sysop's screen (an
// echo sent at once then waits for nothing), the cursor moved on, the status clock (for text
// typed into an input that knows what stands on the bar, only where its fields changed).
template <typename ConsoleRuns>
void ShowShaped(const std::string& callerBytes, std::size_t plainSize, int bell, int newLine,
                bool typedIntoInput, ConsoleRuns consoleRuns) {
  if (Door.LocalMode == 0) {
    if (bell != 0) {
      WriteString(callerBytes + '\a');
    } else {
      WriteString(callerBytes);
    }
  }
  // Nothing of the console is kept while nobody looks at it.
  if (Door.ScreenOn == -1 && Console().Drawn()) {
    Console().MoveCursor(Door.CursorRow, Door.CursorCol);
    consoleRuns();
  }
  int column = Door.CursorCol + static_cast<int>(plainSize);
  Door.CursorCol = static_cast<std::int16_t>(column > 80 ? 80 : column);
  if (newLine != 0) NewLines(1);
  Door.RawText = 0;
  if (typedIntoInput) {
    StatusClockAfterTyping();
  } else {
    StatusLine(kStatusClock);
  }
}

void PlaceCursor(long row, long col) {
  Door.CursorRow = static_cast<std::int16_t>(std::clamp(row, 1L, 23L));
  Door.CursorCol = static_cast<std::int16_t>(std::clamp(col, 1L, 80L));
}

void DisplayText(std::string& text, int fg, int bg, int blink, int bell, int row, int col,
                 int newLine, int centre, int textCase) {
  long cursorRow = row != 0 ? row : Door.CursorRow;
  long cursorCol = col != 0 ? col : Door.CursorCol;
  if (textCase == 1) text = UpperCase(text);
  if (textCase == -1) text = LowerCase(text);

  const Marked base = Marked::Sequence(AnsiColor(fg, bg));
  Marked coloured =
      blink != 0 ? BlinkPatched(base, Marked::Text(text), fg) : base + Marked::Text(text);
  std::string plain = Door.RawText != 0 ? text : DeletePrefixGroups(text);
  if (Door.RawText == 0) {
    while (ApplyOnePair(coloured, plain, base, fg, bg, blink)) {
    }
  }

  PlaceCursor(cursorRow, cursorCol);
  if (centre == 1 && plain.size() <= 80) {
    int pad = 80 - static_cast<int>(plain.size());
    Door.CursorCol = static_cast<std::int16_t>(pad > 1 ? pad / 2 : 1);
  }

  Marked shown = Marked::Text(plain);
  if (Door.AnsiMode == -1) {
    shown = Marked::Sequence(PositionSequence()) + (Door.ColorMode == -1 ? coloured : shown) +
            Marked::Sequence(kReset);
  }
  ShowShaped(shown.Bytes(), plain.size(), bell, newLine, false,
             [&] { shown.ForEachRun(ShowRunOnConsole); });
}

// The buffer of the typed text's bytes, kept between keys so that an echo allocates nothing.
std::string typedBytes;

// The colour of the last echo: an input echoes every key in the same one.
struct TypedColour {
  int fg = -1;
  int bg = -1;
  std::string sequence;
} typedColour;

const std::string& TypedColourSequence(int fg, int bg) {
  if (typedColour.sequence.empty() || typedColour.fg != fg || typedColour.bg != bg) {
    typedColour.sequence = AnsiColor(fg, bg);
    typedColour.fg = fg;
    typedColour.bg = bg;
  }
  return typedColour.sequence;
}

}  // namespace

std::string PlainForm(const std::string& text) {
  std::string plain = DeletePrefixGroups(text);
  Marked coloured = Marked::Text(text);
  while (ApplyOnePair(coloured, plain, Marked::Sequence(std::string(10, ' ')), 15, 0, 0)) {
  }
  return plain;
}

void Display(std::string& text, int fg, int bg, int blink, int bell, int row, int col, int newLine,
             int centre, int textCase) {
  Guarded(TrapGroup::ScreenOutput,
          [&] { DisplayText(text, fg, bg, blink, bell, row, col, newLine, centre, textCase); });
}

void Display(const std::string& text, int fg, int bg, int blink, int bell, int row, int col,
             int newLine, int centre, int textCase) {
  std::string copy = text;
  Display(copy, fg, bg, blink, bell, row, col, newLine, centre, textCase);
}

void DisplayTyped(std::string_view text, int fg, int bg, bool intoInput) {
  Guarded(TrapGroup::ScreenOutput, [&] {
    PlaceCursor(Door.CursorRow, Door.CursorCol);
    // The kept buffer is this call's until it is given back.
    std::string bytes;
    bytes.swap(typedBytes);
    bytes.clear();
    const bool ansi = Door.AnsiMode == -1;
    std::size_t colourAt = 0;
    if (ansi) {
      AppendPosition(bytes);
      colourAt = bytes.size();
      if (Door.ColorMode == -1) bytes += TypedColourSequence(fg, bg);
    }
    const std::size_t textAt = bytes.size();
    bytes += text;
    if (ansi) bytes += kReset;
    ShowShaped(bytes, text.size(), 0, 0, intoInput, [&] {
      LocalConsole& console = Console();
      const std::string_view sent(bytes);
      // The position is left out: the console's cursor was just put where it sends the caller's.
      if (textAt > colourAt) console.WriteSequence(sent.substr(colourAt, textAt - colourAt));
      if (!text.empty()) console.WriteText(text);
      if (ansi) console.WriteSequence(kReset);
    });
    typedBytes.swap(bytes);
  });
}

}  // namespace gatepost
