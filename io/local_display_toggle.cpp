#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/status_line.h>
#include <gatepost/sysop_keys.h>

#include "door/lowlevel/local_console.h"
#include "io/local_display.h"
#include "io/screens_kept.h"

namespace gatepost {

namespace {

// The display on: the caller's screen in the text window, the status bar under it.
void ShowLocalDisplay() {
  BlankStatusRows();
  Console().ShowCursor(true);
  // What the caller was shown meanwhile.
  DrawCallerScreenLocally();
  StatusLine(kStatusFull);
}

void BlankLocalDisplay() {
  LocalConsole& console = Console();
  console.SetWindow(1, 25);
  console.SetColor(7, 0);
  console.MoveCursor(1, 1);
  console.ShowCursor(false);
  console.Clear();
}

}  // namespace

void LocalDisplayToggle() {
  Guarded(TrapGroup::Core, [] {
    if (Door.ScreenOn == 0) {
      Door.ScreenOn = -1;
      ShowLocalDisplay();
    } else {
      Door.ScreenOn = 0;
      BlankLocalDisplay();
    }
  });
}

bool LocalDisplayCanBeDrawnAgain() {
  // A caller without ANSI was sent text the console placed for itself: its screen is no copy
  // of the console's.
  return CallerScreenKept() && Door.ScreenOn == -1 && Door.AnsiMode == -1;
}

void DrawLocalDisplayAgain() {
  Guarded(TrapGroup::Core, [] {
    if (Door.ScreenOn != -1) {
      BlankLocalDisplay();
      return;
    }
    const bool legend = Door.HelpLineShown != 0;
    BlankStatusRows();
    DrawCallerScreenLocally();
    // The cursor stays where the caller's is: after a screen file the door's own may stand
    // anywhere.
    LocalConsole& console = Console();
    const int row = console.CursorRow();
    const int col = console.CursorCol();
    StatusLine(kStatusFull);
    // The full bar took the sysop's legend away: it comes back as it was.
    if (legend) SysopHelpLine();
    console.MoveCursor(row, col);
  });
}

}  // namespace gatepost
