#include "door/seat/screen_model.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gatepost {

namespace {

// The numbers of a sequence's parameters, an empty one as 0.
int NumberAt(std::string_view params, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = params.find(';', start);
    if (start == std::string_view::npos) return 0;
    ++start;
  }
  int value = 0;
  for (std::size_t at = start; at < params.size() && params[at] >= '0' && params[at] <= '9'; ++at) {
    value = std::min(value * 10 + (params[at] - '0'), 1000);
  }
  return value;
}

bool Printable(char byte) {
  return byte >= 32 && byte < 127;
}

// The final byte of a control sequence that begins at `at` and ends before `end`, no longer
// than Take keeps one; null for any other.
const char* WholeSequence(const char* at, const char* end) {
  constexpr std::ptrdiff_t kLongest = 33;
  if (end - at < 3 || at[0] != '\x1b' || at[1] != '[') return nullptr;
  for (const char* next = at + 2; next < end && next - at < kLongest; ++next) {
    if (*next >= 0x40 && *next <= 0x7e) return next;
  }
  return nullptr;
}

// One whole UTF-8 character (as Feed gathers it) as a cell keeps it. An overlong form, a C1
// control or a surrogate is no glyph: it is kept as U+FFFD, so that the replay never hands a
// terminal a control.
char16_t CodeOf(std::string_view glyph) {
  const auto byte = [&](std::size_t i) { return static_cast<char16_t>(glyph[i] & 0x3F); };
  const auto lead = static_cast<unsigned char>(glyph[0]);
  char16_t code = u'\uFFFD';
  switch (glyph.size()) {
    case 1:
      return lead;
    case 2:
      code = static_cast<char16_t>((lead & 0x1F) << 6 | byte(1));
      return code < 0xA0 ? u'\uFFFD' : code;
    case 3:
      code = static_cast<char16_t>((lead & 0x0F) << 12 | byte(1) << 6 | byte(2));
      return code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) ? u'\uFFFD' : code;
    default:
      return code;
  }
}

void AppendGlyph(std::string& out, char16_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Position(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace

ScreenModel::ScreenModel() {
  for (int row = 0; row < kRows; ++row)
    rows_[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(row);
}

void ScreenModel::Feed(std::string_view utf8) {
  const char* at = utf8.data();
  const char* const end = at + utf8.size();
  while (at < end) {
    if (Settled() && Printable(*at)) {
      const char* run = at + 1;
      while (run < end && Printable(*run))
        ++run;
      PrintRun(at, run);
      at = run;
    } else if (const char* last = Settled() ? WholeSequence(at, end) : nullptr) {
      Sequence(std::string_view(at, static_cast<std::size_t>(last - at + 1)));
      at = last + 1;
    } else {
      Take(static_cast<unsigned char>(*at++));
    }
  }
}

void ScreenModel::ForgetCells(int col, bool pendingWrap) {
  const Cell blank;
  for (Cell& cell : cells_)
    std::memcpy(&cell, &blank, sizeof(Cell));
  for (int row = 0; row < kRows; ++row)
    rows_[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(row);
  cursor_.row = kRows - 1;
  cursor_.col = col;
  pendingWrap_ = pendingWrap;
}

void ScreenModel::Take(unsigned char byte) {
  if (sequenceLength_ > 0) {
    if (sequenceLength_ == 1) {
      sequenceLength_ = 0;
      if (byte == '[') {
        sequence_[0] = '\x1b';
        sequence_[1] = '[';
        sequenceLength_ = 2;
      } else if (byte == '7') {
        saved_ = cursor_;
      } else if (byte == '8') {
        cursor_ = saved_;
        pendingWrap_ = false;
      }
      return;
    }
    sequence_[sequenceLength_++] = static_cast<char>(byte);
    if (byte >= 0x40 && byte <= 0x7e) {
      Sequence(std::string_view(sequence_.data(), sequenceLength_));
      sequenceLength_ = 0;
    } else if (sequenceLength_ >= kLongestSequence) {
      sequenceLength_ = 0;
    }
    return;
  }
  if (glyphLength_ > 0) {
    if ((byte & 0xC0) == 0x80) {
      glyph_[glyphLength_++] = static_cast<char>(byte);
      const auto lead = static_cast<unsigned char>(glyph_[0]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (glyphLength_ == length) {
        Print(CodeOf(std::string_view(glyph_.data(), glyphLength_)));
        glyphLength_ = 0;
      }
      return;
    }
    glyphLength_ = 0;
  }
  switch (byte) {
    case 27:
      sequence_[0] = '\x1b';
      sequenceLength_ = 1;
      return;
    case 8:
      pendingWrap_ = false;
      if (cursor_.col > 0) --cursor_.col;
      return;
    case 9:
      cursor_.col = std::min((cursor_.col / 8 + 1) * 8, kColumns - 1);
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      pendingWrap_ = false;
      cursor_.col = 0;
      return;
    default:
      break;
  }
  if (byte >= 0xC0) {
    glyph_[0] = static_cast<char>(byte);
    glyphLength_ = 1;
  } else if (byte >= 32 && byte < 127) {
    Print(byte);
  }
}

// Printable ASCII, as Print would take it a byte at a time: whole stretches of a row at once.
void ScreenModel::PrintRun(const char* from, const char* to) {
  while (from < to) {
    if (pendingWrap_) {
      pendingWrap_ = false;
      cursor_.col = 0;
      LineFeed();
    }
    const auto count = std::min<std::ptrdiff_t>(to - from, kColumns - cursor_.col);
    Cell* cell = &At(cursor_.row, cursor_.col);
    Cell written;
    written.pen = cursor_.pen;
    // Whole cells copied as bytes: assigned field by field, the pen's spare bits cost a
    // read and a mask a cell.
    for (std::ptrdiff_t i = 0; i < count; ++i) {
      std::memcpy(&cell[i], &written, sizeof(Cell));
      cell[i].code = static_cast<char16_t>(from[i]);
    }
    from += count;
    cursor_.col += static_cast<int>(count);
    if (cursor_.col == kColumns) {
      cursor_.col = kColumns - 1;
      if (autowrap_) pendingWrap_ = true;
    }
  }
}

void ScreenModel::Print(char16_t code) {
  if (pendingWrap_) {
    pendingWrap_ = false;
    cursor_.col = 0;
    LineFeed();
  }
  Cell& cell = At(cursor_.row, cursor_.col);
  cell.code = code;
  cell.pen = cursor_.pen;
  if (cursor_.col < kColumns - 1) {
    ++cursor_.col;
  } else if (autowrap_) {
    pendingWrap_ = true;
  }
}

void ScreenModel::LineFeed() {
  pendingWrap_ = false;
  if (cursor_.row == bottom_) {
    ScrollUp();
  } else if (cursor_.row < kRows - 1) {
    ++cursor_.row;
  }
}

void ScreenModel::ScrollUp() {
  const std::uint8_t leaving = rows_[static_cast<std::size_t>(top_)];
  std::memmove(&rows_[static_cast<std::size_t>(top_)], &rows_[static_cast<std::size_t>(top_) + 1],
               static_cast<std::size_t>(bottom_ - top_));
  rows_[static_cast<std::size_t>(bottom_)] = leaving;
  Erase(bottom_, 0, kColumns - 1);
}

void ScreenModel::Erase(int row, int fromCol, int toCol) {
  Cell blank;
  blank.pen.bg = cursor_.pen.bg;
  for (Cell* cell = Row(row) + fromCol; cell <= Row(row) + toCol; ++cell)
    std::memcpy(cell, &blank, sizeof(Cell));
}

void ScreenModel::Sequence(std::string_view sequence) {
  const char final = sequence.back();
  std::string_view params = sequence.substr(2, sequence.size() - 3);
  if (!params.empty() && params[0] == '?') {
    const int mode = NumberAt(params.substr(1), 0);
    const bool on = final == 'h';
    if (final != 'h' && final != 'l') return;
    if (mode == 7) autowrap_ = on;
    if (mode == 25) cursorVisible_ = on;
    return;
  }
  if (final == 'm') {
    Graphics(params);
    return;
  }
  const int first = NumberAt(params, 0);
  const int count = std::max(first, 1);
  Cursor& at = cursor_;
  pendingWrap_ = false;
  switch (final) {
    case 'H':
    case 'f':
      at.row = std::clamp(first, 1, kRows) - 1;
      at.col = std::clamp(NumberAt(params, 1), 1, kColumns) - 1;
      break;
    case 'A':
      at.row = std::max(at.row - count, at.row >= top_ ? top_ : 0);
      break;
    case 'B':
      at.row = std::min(at.row + count, at.row <= bottom_ ? bottom_ : kRows - 1);
      break;
    case 'C':
      at.col = std::min(at.col + count, kColumns - 1);
      break;
    case 'D':
      at.col = std::max(at.col - count, 0);
      break;
    case 'J':
      if (first == 0 || first == 2) {
        Erase(at.row, first == 0 ? at.col : 0, kColumns - 1);
        for (int row = at.row + 1; row < kRows; ++row)
          Erase(row, 0, kColumns - 1);
      }
      if (first == 1 || first == 2) {
        Erase(at.row, 0, first == 1 ? at.col : kColumns - 1);
        for (int row = 0; row < at.row; ++row)
          Erase(row, 0, kColumns - 1);
      }
      break;
    case 'K':
      if (first == 0) Erase(at.row, at.col, kColumns - 1);
      if (first == 1) Erase(at.row, 0, at.col);
      if (first == 2) Erase(at.row, 0, kColumns - 1);
      break;
    case 'r': {
      const int top = std::max(first, 1) - 1;
      const int second = NumberAt(params, 1);
      const int bottom = (second < 1 ? kRows : std::min(second, kRows)) - 1;
      if (top >= bottom) break;
      top_ = top;
      bottom_ = bottom;
      at.row = 0;
      at.col = 0;
      break;
    }
    case 's':
      saved_ = cursor_;
      break;
    case 'u':
      cursor_ = saved_;
      break;
    default:
      break;
  }
}

void ScreenModel::Graphics(std::string_view params) {
  Pen pen = cursor_.pen;
  // One pass over the parameters; each is its leading digits, as NumberAt reads them.
  const char* at = params.data();
  const char* const end = at + params.size();
  for (;;) {
    int code = 0;
    for (; at < end && *at >= '0' && *at <= '9'; ++at)
      code = std::min(code * 10 + (*at - '0'), 1000);
    while (at < end && *at != ';')
      ++at;
    switch (code) {
      case 0:
        pen = Pen{};
        break;
      case 1:
      case 22:
        pen.bold = code == 1;
        break;
      case 4:
      case 24:
        pen.underline = code == 4;
        break;
      case 5:
      case 25:
        pen.blink = code == 5;
        break;
      case 7:
      case 27:
        pen.reverse = code == 7;
        break;
      case 39:
        pen.fg = 7;
        break;
      case 49:
        pen.bg = 0;
        break;
      default:
        if (code >= 30 && code <= 37) pen.fg = static_cast<std::uint8_t>((code - 30) & 7);
        if (code >= 40 && code <= 47) pen.bg = static_cast<std::uint8_t>((code - 40) & 7);
        break;
    }
    if (at == end) break;
    ++at;
  }
  cursor_.pen = pen;
}

std::string ScreenModel::PenSequence(const Pen& pen) {
  std::string sgr = "\x1b[0";
  if (pen.bold) sgr += ";1";
  if (pen.underline) sgr += ";4";
  if (pen.blink) sgr += ";5";
  if (pen.reverse) sgr += ";7";
  sgr += ";3" + std::to_string(pen.fg) + ";4" + std::to_string(pen.bg) + "m";
  return sgr;
}

int ScreenModel::Attribute(const Pen& pen) {
  // ANSI numbers its colours red first, the PC blue first.
  static constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  int fg = kPcColour[pen.fg] | (pen.bold ? 8 : 0);
  int bg = kPcColour[pen.bg];
  if (pen.reverse) std::swap(fg, bg);
  return (bg & 7) << 4 | (fg & 15) | (pen.blink ? 0x80 : 0);
}

std::string ScreenModel::Replay() const {
  // Drawn with autowrap off, so the last cell of a row never scrolls the screen.
  std::string out = "\x1b[0m\x1b[?7l\x1b[r\x1b[H\x1b[2J";
  Pen last;
  out += PenSequence(last);
  for (int row = 0; row < kRows; ++row) {
    out += Position(row, 0);
    for (int col = 0; col < kColumns; ++col) {
      const Cell& cell = At(row, col);
      if (!(cell.pen == last)) {
        last = cell.pen;
        out += PenSequence(last);
      }
      AppendGlyph(out, cell.code);
    }
  }
  // The region homes the cursor; the saved cursor is set through the terminal's own save.
  out += "\x1b[" + std::to_string(top_ + 1) + ";" + std::to_string(bottom_ + 1) + "r";
  out += Position(saved_.row, saved_.col) + PenSequence(saved_.pen) + "\x1b" + "7";
  if (pendingWrap_) {
    // The last cell written again with autowrap on leaves the terminal's wrap pending too.
    const Cell& cell = At(cursor_.row, kColumns - 1);
    out += Position(cursor_.row, kColumns - 1) + PenSequence(cell.pen) + "\x1b[?7h";
    AppendGlyph(out, cell.code);
  } else {
    out += Position(cursor_.row, cursor_.col);
  }
  out += PenSequence(cursor_.pen);
  out += autowrap_ ? "\x1b[?7h" : "\x1b[?7l";
  out += cursorVisible_ ? "\x1b[?25h" : "\x1b[?25l";
  return out;
}

}  // namespace gatepost
