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

#include "door/lowlevel/local_console.h"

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

// Makes a colour sequence blink the way the door always has: a bright colour is sent as its
// sequence followed by a copy whose intensity digit became the blink digit; a normal colour
// has its reset digit turned into the blink digit.
std::string BlinkPatched(const std::string& colour, const std::string& rest, int fg) {
  if (fg > 7) {
    std::string patched = colour + colour + rest;
    patched[12] = '5';
    return patched;
  }
  std::string patched = colour + rest;
  patched[2] = '5';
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
bool ApplyOnePair(std::string& coloured, std::string& plain, const std::string& base, int fg,
                  int bg, int blink) {
  std::size_t open = std::string::npos;
  std::size_t close = std::string::npos;
  for (std::size_t i = 0; i < coloured.size(); ++i) {
    if (!IsMarker(coloured[i])) continue;
    std::size_t next = coloured.find(coloured[i], i + 1);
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
  std::string before = coloured.substr(0, open - prefix);
  std::string inner = coloured.substr(open + 1, close - open - 1);
  std::string after = coloured.substr(close + 1);
  std::string pairColour = AnsiColor(colour, bg);
  std::string middle = pairBlinks ? BlinkPatched(pairColour, inner, colour) : pairColour + inner;
  std::string rest = blink != 0 ? BlinkPatched(base, after, fg) : base + after;
  coloured = before + kReset + middle + kReset + rest;
  DeleteFirst(plain, marker);
  DeleteFirst(plain, marker);
  return true;
}

void DisplayText(std::string& text, int fg, int bg, int blink, int bell, int row, int col,
                 int newLine, int centre, int textCase) {
  long cursorRow = row != 0 ? row : Door.CursorRow;
  long cursorCol = col != 0 ? col : Door.CursorCol;
  if (textCase == 1) text = UpperCase(text);
  if (textCase == -1) text = LowerCase(text);

  const std::string base = AnsiColor(fg, bg);
  std::string coloured = blink != 0 ? BlinkPatched(base, text, fg) : base + text;
  std::string plain = Door.RawText != 0 ? text : DeletePrefixGroups(text);
  if (Door.RawText == 0) {
    while (ApplyOnePair(coloured, plain, base, fg, bg, blink)) {
    }
  }

  Door.CursorRow = static_cast<std::int16_t>(std::clamp(cursorRow, 1L, 23L));
  Door.CursorCol = static_cast<std::int16_t>(std::clamp(cursorCol, 1L, 80L));
  if (centre == 1 && plain.size() <= 80) {
    int pad = 80 - static_cast<int>(plain.size());
    Door.CursorCol = static_cast<std::int16_t>(pad > 1 ? pad / 2 : 1);
  }

  std::string output;
  if (Door.AnsiMode == -1) {
    output = "\x1b[" + std::to_string(Door.CursorRow) + ";" + std::to_string(Door.CursorCol) + "f" +
             (Door.ColorMode == -1 ? coloured : plain) + kReset;
  } else {
    output = plain;
  }
  if (Door.ScreenOn == -1) {
    Console().MoveCursor(Door.CursorRow, Door.CursorCol);
    Console().Write(output);
  }
  if (Door.LocalMode == 0) {
    if (bell != 0) output += '\a';
    WriteString(output);
  }
  int column = Door.CursorCol + static_cast<int>(plain.size());
  Door.CursorCol = static_cast<std::int16_t>(column > 80 ? 80 : column);
  if (newLine != 0) NewLines(1);
  Door.RawText = 0;
  StatusLine(kStatusClock);
}

}  // namespace

std::string PlainForm(const std::string& text) {
  std::string plain = DeletePrefixGroups(text);
  std::string coloured = text;
  while (ApplyOnePair(coloured, plain, std::string(10, ' '), 15, 0, 0)) {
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

}  // namespace gatepost
