// The console's screen as a terminal shows it, kept from the console's drawing so that a
// terminal attaching mid-call can be given the screen as it stands. It knows what the console
// sends: glyphs (UTF-8), BEL, BS, TAB, LF, CR, cursor moves and positions, erasing, colours,
// the scroll region, saving the cursor, autowrap and the cursor's visibility.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gatepost {

class ScreenModel {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  ScreenModel();
  void Feed(std::string_view utf8);
  // Whether the drawing fed so far ends between sequences and characters.
  bool Settled() const { return sequenceLength_ == 0 && glyphLength_ == 0; }
  // Whether the scroll region is the whole screen.
  bool WholeScreenScrolls() const { return top_ == 0 && bottom_ == kRows - 1; }
  // Whether the next glyph goes on a new line, and whether glyphs past the last column wrap.
  bool WrapPending() const { return pendingWrap_; }
  bool Autowrap() const { return autowrap_; }
  // Forgets the cells and the cursor's row, keeping the modes (colour, saved cursor, autowrap,
  // cursor shown, scroll region): what comes next is text that scrolls every row off the
  // screen, so which row it starts on matters no more than what was there. It starts on the
  // bottom row, in the column given (from 0) with or without a wrap pending.
  void ForgetCells(int col, bool pendingWrap);
  // The drawing that puts a terminal's screen (80x25 at its top left) into this state.
  std::string Replay() const;

  // What a cell shows (rows and columns from 1): its glyph, and its colours as a PC
  // attribute byte (reverse video already applied).
  char16_t GlyphAt(int row, int col) const { return At(row - 1, col - 1).code; }
  int AttributeAt(int row, int col) const { return Attribute(At(row - 1, col - 1).pen); }
  // Where the cursor is (from 1), the colour it writes in, and whether it shows.
  int CursorRow() const { return cursor_.row + 1; }
  int CursorCol() const { return cursor_.col + 1; }
  int CursorAttribute() const { return Attribute(cursor_.pen); }
  bool CursorVisible() const { return cursorVisible_; }

 private:
  // Packed: every door keeps a screen of cells from its start, attached or not.
  struct Pen {
    std::uint8_t fg : 3 = 7;  // ANSI colour numbers 0..7
    std::uint8_t bg : 3 = 0;
    bool bold : 1 = false;
    bool blink : 1 = false;
    bool reverse : 1 = false;
    bool underline : 1 = false;
    bool operator==(const Pen&) const = default;
  };
  // The console draws PC glyphs, all in Unicode's first plane: a cell keeps one as its code
  // (anything beyond shows as U+FFFD), four bytes a cell with the pen.
  struct Cell {
    char16_t code = u' ';
    Pen pen;
  };
  static_assert(sizeof(Cell) == 4);
  struct Cursor {
    int row = 0;
    int col = 0;
    Pen pen;
  };

  void Take(unsigned char byte);
  void PrintRun(const char* from, const char* to);
  void Print(char16_t code);
  void LineFeed();
  void ScrollUp();
  void Sequence(std::string_view sequence);
  void Graphics(std::string_view params);
  void Erase(int row, int fromCol, int toCol);
  Cell* Row(int row) { return &cells_[static_cast<std::size_t>(rows_[row] * kColumns)]; }
  const Cell* Row(int row) const {
    return &cells_[static_cast<std::size_t>(rows_[row] * kColumns)];
  }
  Cell& At(int row, int col) { return Row(row)[col]; }
  const Cell& At(int row, int col) const { return Row(row)[col]; }
  static std::string PenSequence(const Pen& pen);
  static int Attribute(const Pen& pen);

  static constexpr std::size_t kLongestSequence = 33;

  std::array<Cell, kColumns * kRows> cells_;
  // Where each screen row's cells are: scrolling moves these, not the cells.
  std::array<std::uint8_t, kRows> rows_;
  Cursor cursor_;
  Cursor saved_;
  bool pendingWrap_ = false;
  bool autowrap_ = true;
  bool cursorVisible_ = true;
  int top_ = 0;
  int bottom_ = kRows - 1;
  std::array<char, kLongestSequence> sequence_;  // an escape sequence begun
  std::array<char, 4> glyph_;                    // a UTF-8 character begun
  std::uint8_t sequenceLength_ = 0;
  std::uint8_t glyphLength_ = 0;
};

}  // namespace gatepost
