// Display's colour markup on any text, in any colours, at any place, for every kind of caller,
// with the sysop's console showing it, and the same bytes as a screen file's on the console
// stream: no crash, the cursor records stay on the screen, and the sysop's terminal is sent no
// control sequence but the door's own drawing.
#include <cstddef>
#include <cstdint>
#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/runtime_error.h>

#include "door/platform.h"
#include "fuzz/fuzz_door.h"
#include "tests/support/captured_console.h"
#include "tests/support/foreign_controls.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gatepost;
  fuzzing::PrepareDoor();
  if (size < 6) return 0;
  // The first six bytes choose the caller, the console and Display's arguments.
  const std::uint8_t flags = data[0];
  std::string shown;
  testing::CapturedConsole console(shown, (flags & 0x80) == 0);
  Platform platform = CurrentPlatform();
  platform.console = &console;
  InstallPlatform(platform);

  Door.AnsiMode = (flags & 1) != 0 ? -1 : 0;
  Door.ColorMode = (flags & 2) != 0 ? -1 : 0;
  Door.RawText = (flags & 4) != 0 ? 1 : 0;
  Door.ScreenOn = -1;
  Door.LocalMode = 1;
  const int fg = data[1] % 20;
  const int bg = data[2] % 10;
  const int blink = data[3] & 1;
  const int row = static_cast<std::int8_t>(data[4]);
  const int col = static_cast<std::int8_t>(data[5]);
  const int centre = (flags >> 3) & 1;
  const int newLine = (flags >> 4) & 1;
  const int textCase = ((flags >> 5) & 3) - 1;
  std::string text(reinterpret_cast<const char*>(data) + 6, size - 6);

  try {
    Display(text, fg, bg, blink, 0, row, col, newLine, centre, textCase);
  } catch (const ProgramEnded&) {
  }
  if (Door.CursorRow < 1 || Door.CursorRow > 23 || Door.CursorCol < 1 || Door.CursorCol > 80)
    __builtin_trap();
  PlainForm(text);
  console.Write(text);
  if (console.CursorRow() < 1 || console.CursorRow() > 25 || console.CursorCol() < 1 ||
      console.CursorCol() > 80) {
    __builtin_trap();
  }
  // Whatever the text, the sysop's terminal gets nothing but the door's drawing.
  if (!testing::ForeignControls(shown, (flags & 0x80) == 0, true).empty()) __builtin_trap();
  platform.console = nullptr;
  InstallPlatform(platform);
  return 0;
}
