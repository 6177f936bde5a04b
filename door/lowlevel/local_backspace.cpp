/*
 * Steps the console cursor back one cell, blanks that cell and reports the new position.
 */
#include <gatepost/local_backspace.h>

#include "door/lowlevel/local_console.h"

namespace gatepost {

void LocalBackspace(int& row, int& col) {
  constexpr int kColumns = 80;
  LocalConsole& console = Console();
  int r = console.CursorRow();
  int c = console.CursorCol();
  // At column 1 it moves to column 80 of the row above; at the top-left cell it stays.
  if (c > 1) {
    --c;
  } else if (r > 1) {
    --r;
    c = kColumns;
  }
  console.MoveCursor(r, c);
  console.Write(" ");
  console.MoveCursor(r, c);
  row = r;
  col = c;
}

}  // namespace gatepost
