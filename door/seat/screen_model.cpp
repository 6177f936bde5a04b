/*
 * Keeps a model of the door's text screen, so Replay can draw the same screen on a terminal that
 * attaches later. Feed has fast paths for colour and cursor-position sequences and for runs of
 * printable ASCII, and hands every other byte to Take. Take is a byte-at-a-time state machine that
 * gathers escape sequences and UTF-8 characters across calls. Flow holds the cursor, pen, scroll
 * region, saved cursor and modes. Each cell holds a UTF-16 code and a pen, and rows_ holds the
 * order of the rows, which scrolling rotates instead of moving cells.
 */
#include "door/seat/screen_model.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gatepost {

namespace {

// The numbers of a sequence's parameters, an empty one as 0.
int NumberAt(std::string_view params, std::size_t index) {
  // Skips `index` semicolons, and digits stop at the first other byte, so "12;?5" reads 12 at
  // index 0 and 0 at index 1.
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    start = params.find(';', start);
    if (start == std::string_view::npos) return 0;
    ++start;
  }
  int value = 0;
  for (std::size_t at = start; at < params.size() && params[at] >= '0' && params[at] <= '9'; ++at) {
    // Capped at 1000 so that a long run of digits cannot overflow an int: "99999" reads as 1000.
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
  // Needs ESC, '[' and at least one more byte. The final byte, any byte from 0x40 to 0x7E, is
  // looked for only at offsets 2 to 32.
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
  // Keeps the low six bits of a continuation byte. For "é" (C3 A9): (0x03 << 6) | 0x29 gives 0xE9.
  const auto byte = [&](std::size_t i) { return static_cast<char16_t>(glyph[i] & 0x3F); };
  const auto lead = static_cast<unsigned char>(glyph[0]);
  char16_t code = u'\uFFFD';
  switch (glyph.size()) {
    case 1:
      return lead;
    case 2:
      code = static_cast<char16_t>((lead & 0x1F) << 6 | byte(1));
      // A two-byte code below 0xA0 is either overlong (below 0x80) or a C1 control (0x80 to 0x9F).
      return code < 0xA0 ? u'\uFFFD' : code;
    case 3:
      code = static_cast<char16_t>((lead & 0x0F) << 12 | byte(1) << 6 | byte(2));
      return code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) ? u'\uFFFD' : code;
    // A four-byte character does not fit in a char16_t, so it is also kept as U+FFFD.
    default:
      return code;
  }
}

// Writes a glyph's UTF-8 at `to` and returns where it ends.
char* EncodeGlyph(char* to, char16_t code) {
  // The inverse of CodeOf. A char16_t never needs more than three bytes, which is what bounds a
  // row's buffer in Replay.
  if (code < 0x80) {
    *to++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *to++ = static_cast<char>(0xC0 | code >> 6);
    *to++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *to++ = static_cast<char>(0xE0 | code >> 12);
    *to++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *to++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return to;
}

std::string Position(int row, int col) {
  // The model counts rows and columns from 0 and the terminal from 1, so row 0, column 0 becomes
  // ESC[1;1H.
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// The pen after a colour sequence's parameters, each its leading digits as NumberAt reads them.
ScreenModel::Pen Graphics(ScreenModel::Pen pen, std::string_view params) {
  // Applies each ;-separated field in turn, skipping any bytes after its digits. An empty field is
  // 0 and resets the pen, so "1;;31" sets bold, then resets, then sets a red foreground.
  const char* at = params.data();
  const char* const end = at + params.size();
  for (;;) {
    int code = 0;
    for (; at < end && *at >= '0' && *at <= '9'; ++at)
      code = std::min(code * 10 + (*at - '0'), 1000);
    while (at < end && *at != ';')
      ++at;
    pen.Take(code);
    if (at == end) break;
    ++at;
  }
  return pen;
}

}  // namespace

// Fails on any byte other than digits, ';' and a final byte, such as '?' or an intermediate. It
// also fails on more than kMost parameters, or when no final byte comes within kLongestSequence
// bytes, so Feed falls back to the slow path.
bool ScreenModel::Numbers::Read(std::string_view bytes) {
  if (bytes.size() < 3 || bytes[0] != '\x1b' || bytes[1] != '[') return false;
  count = 0;
  int number = 0;
  const char* const first = bytes.data();
  const char* const end = first + std::min(bytes.size(), kLongestSequence);
  for (const char* at = first + 2; at < end; ++at) {
    const char byte = *at;
    if (byte >= '0' && byte <= '9') {
      number = std::min(number * 10 + (byte - '0'), 1000);
      continue;
    }
    // A final byte stores a parameter too, so ESC[H gives a count of 1 with value 0. ESC[5;10H
    // gives 5 and 10, with a length of 7.
    if (count == kMost) return false;
    value[count++] = number;
    number = 0;
    if (byte == ';') continue;
    if (byte < 0x40 || byte > 0x7e) return false;
    final = byte;
    length = static_cast<std::size_t>(at - first + 1);
    return true;
  }
  return false;
}

void ScreenModel::Pen::Take(int code) {
  // Codes 22, 24, 25 and 27 turn their attribute off, and 39 and 49 restore colours 7 and 0. Any
  // other code, the bright colours 90 to 97 among them, changes nothing.
  switch (code) {
    case 0:
      *this = Pen{};
      break;
    case 1:
    case 22:
      bold = code == 1;
      break;
    case 4:
    case 24:
      underline = code == 4;
      break;
    case 5:
    case 25:
      blink = code == 5;
      break;
    case 7:
    case 27:
      reverse = code == 7;
      break;
    case 39:
      fg = 7;
      break;
    case 49:
      bg = 0;
      break;
    default:
      if (code >= 30 && code <= 37) fg = static_cast<std::uint8_t>((code - 30) & 7);
      if (code >= 40 && code <= 47) bg = static_cast<std::uint8_t>((code - 40) & 7);
      break;
  }
}

ScreenModel::ScreenModel() {
  // Starts with the rows in their own order: row n is stored at n.
  for (int row = 0; row < kRows; ++row)
    rows_[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(row);
}

void ScreenModel::Feed(std::string_view utf8) {
  const char* at = utf8.data();
  const char* const end = at + utf8.size();
  Numbers numbers;
  while (at < end) {
    // Every fast path needs Settled() to hold; otherwise each byte goes to Take.
    if (Settled() && *at == '\x1b' &&
        numbers.Read(std::string_view(at, static_cast<std::size_t>(end - at))) &&
        flow_.Sequence(numbers)) {
      at += numbers.length;
    } else if (Settled() && Printable(*at)) {
      const char* run = at + 1;
      while (run < end && Printable(*run))
        ++run;
      PrintRun(at, run);
      at = run;
    } else if (const char* last = Settled() ? WholeSequence(at, end) : nullptr) {
      Sequence(std::string_view(at, static_cast<std::size_t>(last - at + 1)));
      at = last + 1;
    } else {
      // Reached for controls, for non-ASCII bytes, for an ESC whose sequence is not whole within
      // this input, and for every byte while Settled() does not hold.
      Take(static_cast<unsigned char>(*at++));
    }
  }
}

bool ScreenModel::ErasesAll(std::string_view params, char final) {
  // True only for ESC[2J. Private '?' forms and the other J parameters do not count.
  return final == 'J' && (params.empty() || params[0] != '?') && NumberAt(params, 0) == 2;
}

void ScreenModel::Restart(const Flow& flow) {
  // Blanks every cell and restores the row order, but takes its Flow (cursor, pen, region and
  // modes) from the caller.
  const Cell blank;
  for (Cell& cell : cells_)
    std::memcpy(&cell, &blank, sizeof(Cell));
  for (int row = 0; row < kRows; ++row)
    rows_[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(row);
  flow_ = flow;
}

void ScreenModel::Take(unsigned char byte) {
  if (sequenceLength_ > 0) {
    // After ESC, only '[' begins a sequence, and '7' and '8' save and restore the cursor. Any
    // other byte is dropped along with the ESC.
    if (sequenceLength_ == 1) {
      sequenceLength_ = 0;
      if (byte == '[') {
        sequence_[0] = '\x1b';
        sequence_[1] = '[';
        sequenceLength_ = 2;
      } else if (byte == '7') {
        flow_.Save();
      } else if (byte == '8') {
        flow_.Restore();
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
      // The lead byte gives the length: 0xF0 and up means four bytes (0xF8 and up too), 0xE0 and
      // up three, otherwise two.
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (glyphLength_ == length) {
        Print(CodeOf(std::string_view(glyph_.data(), glyphLength_)));
        glyphLength_ = 0;
      }
      return;
    }
    // A byte that does not continue the character drops the partial one, and is then taken on its
    // own.
    glyphLength_ = 0;
  }
  switch (byte) {
    case 27:
      sequence_[0] = '\x1b';
      sequenceLength_ = 1;
      return;
    case 8:
      flow_.pendingWrap = false;
      if (flow_.cursor.col > 0) --flow_.cursor.col;
      return;
    case 9:
      // Tab stops fall every 8 columns, so column 3 goes to 8. Past the last stop, the cursor
      // stops at the last column.
      flow_.cursor.col = std::min((flow_.cursor.col / 8 + 1) * 8, kColumns - 1);
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      flow_.pendingWrap = false;
      flow_.cursor.col = 0;
      return;
    default:
      break;
  }
  // 0xC0 and up begins a UTF-8 character. Stray continuation bytes, DEL and the other controls are
  // dropped.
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
    if (flow_.pendingWrap) {
      flow_.pendingWrap = false;
      flow_.cursor.col = 0;
      LineFeed();
    }
    // Each pass writes at most the rest of the row. At the last column the count is 1, and without
    // autowrap each later pass writes that same cell again.
    const auto count = std::min<std::ptrdiff_t>(to - from, kColumns - flow_.cursor.col);
    Cell* cell = &At(flow_.cursor.row, flow_.cursor.col);
    Cell written;
    written.pen = flow_.cursor.pen;
    // Whole cells copied as bytes: assigned field by field, the pen's spare bits cost a
    // read and a mask a cell.
    for (std::ptrdiff_t i = 0; i < count; ++i) {
      std::memcpy(&cell[i], &written, sizeof(Cell));
      cell[i].code = static_cast<char16_t>(from[i]);
    }
    from += count;
    flow_.cursor.col += static_cast<int>(count);
    if (flow_.cursor.col == kColumns) {
      flow_.cursor.col = kColumns - 1;
      if (flow_.autowrap) flow_.pendingWrap = true;
    }
  }
}

void ScreenModel::Print(char16_t code) {
  // The wrap is deferred: writing the last column sets pendingWrap instead of moving on, and only
  // the next printed character goes to a new line. CR, backspace, line feeds and cursor moves
  // clear it first.
  if (flow_.pendingWrap) {
    flow_.pendingWrap = false;
    flow_.cursor.col = 0;
    LineFeed();
  }
  Cell& cell = At(flow_.cursor.row, flow_.cursor.col);
  cell.code = code;
  cell.pen = flow_.cursor.pen;
  if (flow_.cursor.col < kColumns - 1) {
    ++flow_.cursor.col;
  } else if (flow_.autowrap) {
    flow_.pendingWrap = true;
  }
}

void ScreenModel::LineFeed() {
  if (flow_.LineFeed()) ScrollUp();
}

bool ScreenModel::Flow::LineFeed() {
  pendingWrap = false;
  // True on the region's bottom row, so the caller scrolls the region. Below the region, the
  // cursor moves down to the screen's last row and then stays there without scrolling.
  if (cursor.row == bottom) return true;
  if (cursor.row < kRows - 1) ++cursor.row;
  return false;
}

void ScreenModel::ScrollUp() {
  // Rotates only the region's entries of rows_: for top 0 and bottom 2, the order [0,1,2] becomes
  // [1,2,0], and the row that left the top is blanked at the bottom.
  const std::uint8_t leaving = rows_[static_cast<std::size_t>(flow_.top)];
  std::memmove(&rows_[static_cast<std::size_t>(flow_.top)],
               &rows_[static_cast<std::size_t>(flow_.top) + 1],
               static_cast<std::size_t>(flow_.bottom - flow_.top));
  rows_[static_cast<std::size_t>(flow_.bottom)] = leaving;
  Erase(flow_.bottom, 0, kColumns - 1);
}

void ScreenModel::Erase(int row, int fromCol, int toCol) {
  // Blank cells take the cursor's current background, not the default one. Both columns given are
  // included.
  Cell blank;
  blank.pen.bg = flow_.cursor.pen.bg;
  for (Cell* cell = Row(row) + fromCol; cell <= Row(row) + toCol; ++cell)
    std::memcpy(cell, &blank, sizeof(Cell));
}

void ScreenModel::Sequence(std::string_view sequence) {
  const char final = sequence.back();
  // The text between ESC[ and the final byte, such as "2" for ESC[2J.
  const std::string_view params = sequence.substr(2, sequence.size() - 3);
  flow_.Sequence(params, final);
  // Flow updates the cursor and modes first; only J and K then erase, from the cursor. J 0 erases
  // to the end of the screen, 1 from its start through the cursor, and 2 all of it, while K does
  // the same within the row. The cursor stays where it is, and 3 or higher erases nothing.
  if ((final != 'J' && final != 'K') || (!params.empty() && params[0] == '?')) return;
  const int first = NumberAt(params, 0);
  const Cursor& at = flow_.cursor;
  if (final == 'J') {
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
    return;
  }
  if (first == 0) Erase(at.row, at.col, kColumns - 1);
  if (first == 1) Erase(at.row, 0, at.col);
  if (first == 2) Erase(at.row, 0, kColumns - 1);
}

bool ScreenModel::Flow::Sequence(const Numbers& numbers) {
  // Returns false for every other final byte, so Feed parses the sequence again on the slow path.
  switch (numbers.final) {
    case 'm':
      for (std::size_t i = 0; i < numbers.count; ++i)
        cursor.pen.Take(numbers.value[i]);
      return true;
    case 'H':
    case 'f':
      pendingWrap = false;
      // Values below 1 count as 1, and larger ones stop at the screen's edge.
      cursor.row = std::clamp(numbers.At(0), 1, kRows) - 1;
      cursor.col = std::clamp(numbers.At(1), 1, kColumns) - 1;
      return true;
    default:
      return false;
  }
}

void ScreenModel::Flow::Sequence(std::string_view params, char final) {
  // Only the private modes ?7 (autowrap) and ?25 (cursor visibility) are kept: h sets them and l
  // resets them.
  if (!params.empty() && params[0] == '?') {
    const int mode = NumberAt(params.substr(1), 0);
    const bool on = final == 'h';
    if (final != 'h' && final != 'l') return;
    if (mode == 7) autowrap = on;
    if (mode == 25) cursorVisible = on;
    return;
  }
  if (final == 'm') {
    cursor.pen = Graphics(cursor.pen, params);
    return;
  }
  const int first = NumberAt(params, 0);
  // A move is always at least one: ESC[A and ESC[0A both move up one row.
  const int count = std::max(first, 1);
  Cursor& at = cursor;
  pendingWrap = false;
  switch (final) {
    case 'H':
    case 'f':
      at.row = std::clamp(first, 1, kRows) - 1;
      at.col = std::clamp(NumberAt(params, 1), 1, kColumns) - 1;
      break;
    case 'A':
      // Up stops at the region's top when the cursor starts within or below the region, otherwise
      // at row 0. Down is the mirror of this at the bottom.
      at.row = std::max(at.row - count, at.row >= top ? top : 0);
      break;
    case 'B':
      at.row = std::min(at.row + count, at.row <= bottom ? bottom : kRows - 1);
      break;
    case 'C':
      at.col = std::min(at.col + count, kColumns - 1);
      break;
    case 'D':
      at.col = std::max(at.col - count, 0);
      break;
    case 'r': {
      const int firstRow = std::max(first, 1) - 1;
      const int second = NumberAt(params, 1);
      // ESC[5;10r gives rows 4 to 9, and ESC[r gives the whole screen. A region of fewer than two
      // rows is ignored; setting one homes the cursor.
      const int lastRow = (second < 1 ? kRows : std::min(second, kRows)) - 1;
      if (firstRow >= lastRow) break;
      top = firstRow;
      bottom = lastRow;
      at.row = 0;
      at.col = 0;
      break;
    }
    case 's':
      Save();
      break;
    case 'u':
      Restore();
      break;
    default:
      break;
  }
}

std::string ScreenModel::PenSequence(const Pen& pen) {
  // Always begins with 0 and names both colours, so the terminal's earlier pen never matters: bold
  // red on black is ESC[0;1;31;40m.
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
  // Background in bits 4 to 6, foreground with bold as bit 3, blink in bit 7. Reverse swaps the
  // two after bold is added, and the mask then drops the intensity. Bold red on blue: 4|8 = 12
  // over 1 gives 0x1C.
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
    const Cell* cells = Row(row);
    // A row goes out a run of one pen at a time, its glyphs gathered first.
    std::array<char, kColumns * 3> glyphs;
    for (int col = 0; col < kColumns;) {
      // `last` carries across rows, so a row that begins in the current pen sends no pen sequence.
      if (!(cells[col].pen == last)) {
        last = cells[col].pen;
        out += PenSequence(last);
      }
      char* end = glyphs.data();
      for (; col < kColumns && cells[col].pen == last; ++col)
        end = EncodeGlyph(end, cells[col].code);
      out.append(glyphs.data(), end);
    }
  }
  // The region homes the cursor; the saved cursor is set through the terminal's own save.
  out += "\x1b[" + std::to_string(flow_.top + 1) + ";" + std::to_string(flow_.bottom + 1) + "r";
  // ESC 7 also saves the pen, so the saved pen is set just before it, and the cursor's pen is set
  // again later.
  out += Position(flow_.saved.row, flow_.saved.col) + PenSequence(flow_.saved.pen) + "\x1b" + "7";
  if (flow_.pendingWrap) {
    // The last cell written again with autowrap on leaves the terminal's wrap pending too.
    const Cell& cell = At(flow_.cursor.row, kColumns - 1);
    // Written in the cell's own pen so the glyph is redrawn unchanged.
    out += Position(flow_.cursor.row, kColumns - 1) + PenSequence(cell.pen) + "\x1b[?7h";
    std::array<char, 3> glyph;
    out.append(glyph.data(), EncodeGlyph(glyph.data(), cell.code));
  } else {
    out += Position(flow_.cursor.row, flow_.cursor.col);
  }
  out += PenSequence(flow_.cursor.pen);
  // The modes come last, because drawing the screen needed autowrap off.
  out += flow_.autowrap ? "\x1b[?7h" : "\x1b[?7l";
  out += flow_.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
  return out;
}

}  // namespace gatepost
