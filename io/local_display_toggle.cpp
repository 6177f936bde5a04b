#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/status_line.h>
#include <gatepost/sysop_keys.h>

#include "door/lowlevel/local_console.h"
#include "io/screens_kept.h"

namespace gatepost {

void LocalDisplayToggle() {
  Guarded(TrapGroup::Core, [] {
    LocalConsole& console = Console();
    if (Door.ScreenOn == 0) {
      Door.ScreenOn = -1;
      BlankStatusRows();
      console.ShowCursor(true);
      // What the caller was shown meanwhile.
      DrawCallerScreenLocally();
      StatusLine(kStatusFull);
    } else {
      Door.ScreenOn = 0;
      console.SetWindow(1, 25);
      console.SetColor(7, 0);
      console.MoveCursor(1, 1);
      console.ShowCursor(false);
      console.Clear();
    }
  });
}

}  // namespace gatepost
