/*
 * Clears the screen, starts new lines and erases to the line's end on both the caller's terminal
 * (outside local mode) and the local console (while the display is on), keeping the door's cursor
 * in step.
 */
#include <gatepost/screen_control.h>

#include <gatepost/ansi_color.h>
#include <gatepost/comm.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/status_line.h>

#include "door/lowlevel/local_console.h"

namespace gatepost {

namespace {

// Folds backgrounds 8 to 31 into 0 to 7 by eights, so 19 becomes 3; above 31 gives 0, and anything
// below 8 passes unchanged.
int NormalisedBackground(int bg) {
  if (bg >= 8 && bg <= 15) return bg - 8;
  if (bg >= 16 && bg <= 23) return bg - 16;
  if (bg >= 24 && bg <= 31) return bg - 24;
  if (bg > 31) return 0;
  return bg;
}

}  // namespace

void ClearScreen(int& bg) {
  Guarded(TrapGroup::ScreenOutput, [&] {
    Door.CursorRow = 1;
    Door.CursorCol = 1;
    // Writes the folded background back into the caller's variable.
    bg = NormalisedBackground(bg);
    const std::string clear = AnsiColor(15, bg) + "\x1b[2J";
    if (Door.LocalMode == 0) WriteString(Door.AnsiMode == -1 ? clear : std::string("\f"));
    if (Door.ScreenOn == -1) {
      LocalConsole& console = Console();
      console.MoveCursor(1, 1);
      console.Write(clear);
      console.NewLine();
      BlankStatusRows();
      StatusLine(kStatusFull);
    }
  });
}

void ClearScreen(const int& bg) {
  int copy = bg;
  ClearScreen(copy);
}

void NewLines(int count) {
  Guarded(TrapGroup::ScreenOutput, [&] {
    if (count < 1) return;
    for (int i = 0; i < count; ++i) {
      if (Door.LocalMode == 0) WriteString(Door.CrLf);
      if (Door.ScreenOn == -1) Console().NewLine();
      // The door's cursor row never passes 23: one more line end is written and the row is held at
      // 23.
      if (++Door.CursorRow > 23) {
        WriteString(Door.CrLf);
        Door.CursorRow = 23;
      }
    }
    Door.CursorCol = 1;
  });
}

void ClrEol(int row, int col, int bg) {
  Guarded(TrapGroup::ClearToEol, [&] {
    // Only rows 1 to 23 and columns 1 to 79 are acted on; anything else does nothing.
    if (row < 1 || row > 23 || col < 1 || col > 79) return;
    Door.CursorRow = static_cast<std::int16_t>(row);
    Door.CursorCol = static_cast<std::int16_t>(col);
    const std::string erase = AnsiColor(15, bg) + "\x1b[0K";
    if (Door.ScreenOn == -1) {
      Console().MoveCursor(row, col);
      Console().Write(erase);
      // The line end only moved the cursor on; at the window's last row it would scroll it.
      if (row < Console().WindowBottom()) Console().NewLine();
    }
    if (Door.LocalMode == 0) {
      // An empty Display only moves the caller's cursor to this row and column.
      Display(std::string(), 0, 0, 0, 0, Door.CursorRow, Door.CursorCol);
      WriteString(erase);
    }
  });
}

}  // namespace gatepost
