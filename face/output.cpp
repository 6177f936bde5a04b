// The call's output: UTF-8 text made CP437 for Display, shown raw or with the markup.
#include <gatepost/door.h>

#include <algorithm>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/screen_control.h>

#include "face/door_text.h"

namespace gatepost {

namespace {

constexpr int kLastColumn = 80;

int Fg(Colour colour) {
  return static_cast<int>(colour);
}

// Backgrounds are the eight dark colours.
int Bg(Colour colour) {
  return static_cast<int>(colour) & 7;
}

// One line's worth of raw text, going on at the next row at the 80th column.
void ShowRaw(std::string_view bytes, int fg, int bg) {
  while (!bytes.empty()) {
    const auto room = static_cast<std::size_t>(kLastColumn + 1 - Door.CursorCol);
    const std::string_view piece = bytes.substr(0, std::max<std::size_t>(room, 1));
    Door.RawText = 1;
    Display(std::string(piece), fg, bg);
    bytes.remove_prefix(piece.size());
    if (!bytes.empty()) NewLines(1);
  }
}

// Text cut at its "\n"s (a "\r" before one dropped); each piece shown by `show`.
template <class Show>
void ByLines(std::string_view text, Show show) {
  for (;;) {
    const std::size_t end = text.find('\n');
    std::string_view piece = text.substr(0, end);
    if (end != std::string_view::npos && !piece.empty() && piece.back() == '\r') {
      piece.remove_suffix(1);
    }
    if (!piece.empty()) show(Cp437FromUtf8(piece));
    if (end == std::string_view::npos) return;
    NewLines(1);
    text.remove_prefix(end + 1);
  }
}

}  // namespace

void Call::print(std::string_view text) {
  ByLines(text, [&](const std::string& bytes) { ShowRaw(bytes, Fg(fg_), Bg(bg_)); });
}

void Call::print(const Markup& text) {
  ByLines(text.text, [&](const std::string& bytes) {
    Door.RawText = 0;
    Display(bytes, Fg(fg_), Bg(bg_));
  });
}

void Call::print(std::string_view text, Colour fg, Colour bg) {
  ByLines(text, [&](const std::string& bytes) { ShowRaw(bytes, Fg(fg), Bg(bg)); });
}

void Call::colour(Colour fg, Colour bg) {
  fg_ = fg;
  bg_ = bg;
}

void Call::at(int row, int col) {
  Display(std::string(), Fg(fg_), Bg(bg_), 0, 0, std::clamp(row, 1, 23),
          std::clamp(col, 1, kLastColumn));
}

void Call::clear() {
  ClearScreen(Bg(bg_));
}

void Call::clearLine() {
  const int row = Door.CursorRow;
  ClrEol(row, 1, Bg(bg_));
  at(row, 1);
}

void Call::newLine(int count) {
  NewLines(count);
}

}  // namespace gatepost
