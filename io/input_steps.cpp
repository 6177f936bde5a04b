#include "io/input_steps.h"

#include <gatepost/comm.h>
#include <gatepost/door_record.h>
#include <gatepost/local_backspace.h>
#include <gatepost/status_line.h>

#include "door/lowlevel/local_console.h"

namespace gatepost {

namespace {

constexpr int kWrapColumn = 80;

// The cell before (row, col): the last column of the row above from column 1; the top-left
// cell stays put.
void StepBack(int& row, int& col) {
  if (col > 1) {
    --col;
  } else if (row > 1) {
    --row;
    col = kWrapColumn;
  }
}

}  // namespace

void RubOutLastCell() {
  if (Door.LocalMode == 0) WriteString("\b \b");
  int row = Door.CursorRow;
  int col = Door.CursorCol;
  // The local cell is only there to step back on when the console is drawn (on the sysop's
  // terminal or for the attached ones): otherwise it keeps no cursor.
  if (Door.ScreenOn == -1 && Console().Drawn()) {
    LocalBackspace(row, col);
    Console().MoveCursor(row, col);
    Console().ShowCursor(true);
  } else {
    // The caller's cursor went back a cell; the next echo is placed from these.
    StepBack(row, col);
  }
  Door.CursorRow = static_cast<std::int16_t>(row);
  Door.CursorCol = static_cast<std::int16_t>(col);
}

void RefreshStatusClock(std::int32_t now, std::int32_t lastPass) {
  if (now % 30 == 0 || now / 30 != lastPass / 30) {
    StatusLine(kStatusClock);
  } else if (now % 181 == 0 || now / 181 != lastPass / 181) {
    StatusLine(kStatusFull);
  }
}

}  // namespace gatepost
