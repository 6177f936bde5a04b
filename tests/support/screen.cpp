/*
 * Wraps a libvterm terminal that reads UTF-8, turning CP437 input into UTF-8 first; TakeReplies
 * collects whatever the terminal sends back. Cells are read with 1-based rows and columns and
 * colours in PC numbering. Row, Text, Contains and Dump are all built on Cell.
 */
#include "tests/support/screen.h"

#include <vterm.h>

#include "door/lowlevel/cp437.h"

namespace gatepost::testing {

namespace {

// ANSI order (black, red, green, yellow, blue, magenta, cyan, white) to PC order.
constexpr int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Encodes a code point as UTF-8 in one to four bytes; for example 0xE9 gives C3 A9.
std::string Utf8Of(uint32_t codepoint) {
  std::string out;
  if (codepoint < 0x80) {
    out += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    out += static_cast<char>(0xC0 | (codepoint >> 6));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codepoint >> 12));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codepoint >> 18));
    out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
  return out;
}

// A colour that is not indexed, such as an RGB one, takes the fallback.
int PcColour(const VTermColor& colour, int fallback) {
  if (VTERM_COLOR_IS_INDEXED(&colour)) return PcColourOfAnsi(colour.indexed.idx);
  return fallback;
}

}  // namespace

// Reorders the low three bits from ANSI to PC order and keeps the bright bit: ANSI 1 (red) gives 4
// and ANSI 9 gives 12. Anything outside 0..15 gives 7.
int PcColourOfAnsi(int ansiIndex) {
  if (ansiIndex < 0 || ansiIndex > 15) return 7;
  return kPcOfAnsi[ansiIndex & 7] + (ansiIndex & 8);
}

Screen::Screen(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  VTermState* state = vterm_obtain_state(vt_);
  // Bold is shown as the bright colour, the way a PC terminal draws it.
  vterm_state_set_bold_highbright(state, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

Screen::~Screen() {
  vterm_free(vt_);
}

void Screen::Feed(std::string_view utf8) {
  vterm_input_write(vt_, utf8.data(), utf8.size());
}

void Screen::FeedCp437(std::string_view bytes) {
  Feed(Cp437StreamToUtf8(bytes));
}

std::string Screen::TakeReplies() {
  std::string replies;
  char buffer[256];
  // Reads in 256-byte pieces until the terminal has nothing more to send.
  while (std::size_t count = vterm_output_read(vt_, buffer, sizeof buffer))
    replies.append(buffer, count);
  return replies;
}

ScreenCell Screen::Cell(int row, int col) const {
  ScreenCell result;
  VTermScreenCell cell{};
  VTermPos pos{row - 1, col - 1};
  // A position off the screen gives the default result: empty text, colour 7 on 0.
  if (vterm_screen_get_cell(screen_, pos, &cell) == 0) return result;
  result.text = cell.chars[0] == 0 ? " " : Utf8Of(cell.chars[0]);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
    result.fg = 7;
  } else {
    result.fg = PcColour(cell.fg, 7);
  }
  result.bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 0 : PcColour(cell.bg, 0);
  // Reverse video is folded into the colours, so a test sees the colours actually shown.
  if (cell.attrs.reverse) std::swap(result.fg, result.bg);
  result.blink = cell.attrs.blink != 0;
  return result;
}

std::string Screen::Text(int row, int col, int length) const {
  std::string text;
  // Stops at the last column, so a length running past the edge is cut short.
  for (int c = col; c < col + length && c <= cols_; ++c)
    text += Cell(row, c).text;
  return text;
}

std::string Screen::Row(int row) const {
  std::string text = Text(row, 1, cols_);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

int Screen::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int Screen::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

bool Screen::Contains(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Screen::Dump() const {
  std::string dump;
  for (int row = 1; row <= rows_; ++row)
    dump += Row(row) + "\n";
  return dump;
}

}  // namespace gatepost::testing
