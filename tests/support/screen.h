// An 80x25 terminal (libvterm) that tests feed with the bytes the door wrote, to check what
// the caller or the sysop sees: characters, colours, blink, cursor.
#pragma once

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace gatepost::testing {

struct ScreenCell {
  std::string text;  // UTF-8, a blank for an empty cell
  int fg = 7;        // PC colour index 0..15
  int bg = 0;
  bool blink = false;
};

class Screen {
 public:
  explicit Screen(int rows = 25, int cols = 80);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Bytes as a UTF-8 terminal receives them (the local console's output).
  void Feed(std::string_view utf8);
  // Bytes in the PC character set, as the caller's terminal receives them.
  void FeedCp437(std::string_view bytes);
  // What the terminal answered since the last call (a cursor-position report for ESC[6n).
  std::string TakeReplies();

  // Row 1..25 as text, trailing blanks removed.
  std::string Row(int row) const;
  // Text of columns col..col+length-1 of a row.
  std::string Text(int row, int col, int length) const;
  ScreenCell Cell(int row, int col) const;
  int CursorRow() const;
  int CursorCol() const;
  // True when any row holds the text.
  bool Contains(std::string_view text) const;
  // The whole screen, rows joined by newlines (for failure messages).
  std::string Dump() const;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int rows_;
  int cols_;
};

// The ANSI colour index libvterm reports, turned into a PC colour number.
int PcColourOfAnsi(int ansiIndex);

}  // namespace gatepost::testing
