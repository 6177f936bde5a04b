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
  // A control sequence that grows past this many bytes (UTF-8) is dropped.
  static constexpr std::size_t kLongestSequence = 33;

  // Packed: every door keeps a screen of cells from its start, attached or not.
  struct Pen {
    std::uint8_t fg : 3 = 7;  // ANSI colour numbers 0..7
    std::uint8_t bg : 3 = 0;
    bool bold : 1 = false;
    bool blink : 1 = false;
    bool reverse : 1 = false;
    bool underline : 1 = false;
    bool operator==(const Pen&) const = default;
    // One parameter of a colour sequence (ESC [ ... m).
    void Take(int code);
  };
  struct Cursor {
    int row = 0;  // from 0
    int col = 0;
    Pen pen;
  };
  // A control sequence of digits and semicolons alone (ESC [ numbers final), the most of what
  // the door draws with, read in one pass: its numbers, an empty one as 0, each capped as the
  // screen caps it.
  struct Numbers {
    static constexpr std::size_t kMost = 16;
    std::array<int, kMost> value;  // the first `count` of them
    std::size_t count = 0;
    char final = 0;
    std::size_t length = 0;  // from the escape through the final byte
    int At(std::size_t index) const { return index < count ? value[index] : 0; }
    // One at the start of `bytes`; false for any other sequence, or one cut short.
    bool Read(std::string_view bytes);
  };

  // All the drawing sets but the cells: the cursor, the saved cursor, the modes and the scroll
  // region. A reader that follows a stream without drawing it keeps one of these alone.
  struct Flow {
    Cursor cursor;
    Cursor saved;
    bool pendingWrap = false;  // the next glyph goes on a new line
    bool autowrap = true;      // glyphs past the last column wrap
    bool cursorVisible = true;
    int top = 0;
    int bottom = kRows - 1;

    // A control sequence's part in them (ESC [ params final).
    void Sequence(std::string_view params, char final);
    // The same for a colour or a position read as numbers; false, and nothing done, for others.
    bool Sequence(const Numbers& numbers);
    // A line feed; true when it scrolls the region.
    bool LineFeed();
    void Save() { saved = cursor; }
    void Restore() {
      cursor = saved;
      pendingWrap = false;
    }
    bool WholeScreenScrolls() const { return top == 0 && bottom == kRows - 1; }
  };

  ScreenModel();
  // Whether a control sequence (ESC [ params final) erases every cell, whatever was there.
  static bool ErasesAll(std::string_view params, char final);
  void Feed(std::string_view utf8);
  // Whether the drawing fed so far ends between sequences and characters.
  bool Settled() const { return sequenceLength_ == 0 && glyphLength_ == 0; }
  const Flow& Flowing() const { return flow_; }
  // Forgets the cells and takes the flow given: what comes next is text that scrolls every row
  // off the screen, so what was there matters no more.
  void Restart(const Flow& flow);
  // The drawing that puts a terminal's screen (80x25 at its top left) into this state.
  std::string Replay() const;

  // What a cell shows (rows and columns from 1): its glyph, and its colours as a PC
  // attribute byte (reverse video already applied).
  char16_t GlyphAt(int row, int col) const { return At(row - 1, col - 1).code; }
  int AttributeAt(int row, int col) const { return Attribute(At(row - 1, col - 1).pen); }
  // Where the cursor is (from 1), the colour it writes in, and whether it shows.
  int CursorRow() const { return flow_.cursor.row + 1; }
  int CursorCol() const { return flow_.cursor.col + 1; }
  int CursorAttribute() const { return Attribute(flow_.cursor.pen); }
  bool CursorVisible() const { return flow_.cursorVisible; }

 private:
  // The console draws PC glyphs, all in Unicode's first plane: a cell keeps one as its code
  // (anything beyond shows as U+FFFD), four bytes a cell with the pen.
  struct Cell {
    char16_t code = u' ';
    Pen pen;
  };
  static_assert(sizeof(Cell) == 4);

  void Take(unsigned char byte);
  void PrintRun(const char* from, const char* to);
  void Print(char16_t code);
  void LineFeed();
  void ScrollUp();
  void Sequence(std::string_view sequence);
  void Erase(int row, int fromCol, int toCol);
  Cell* Row(int row) { return &cells_[static_cast<std::size_t>(rows_[row] * kColumns)]; }
  const Cell* Row(int row) const {
    return &cells_[static_cast<std::size_t>(rows_[row] * kColumns)];
  }
  Cell& At(int row, int col) { return Row(row)[col]; }
  const Cell& At(int row, int col) const { return Row(row)[col]; }
  static std::string PenSequence(const Pen& pen);
  static int Attribute(const Pen& pen);

  std::array<Cell, kColumns * kRows> cells_;
  // Where each screen row's cells are: scrolling moves these, not the cells.
  std::array<std::uint8_t, kRows> rows_;
  Flow flow_;
  std::array<char, kLongestSequence> sequence_;  // an escape sequence begun
  std::array<char, 4> glyph_;                    // a UTF-8 character begun
  std::uint8_t sequenceLength_ = 0;
  std::uint8_t glyphLength_ = 0;
};

}  // namespace gatepost
