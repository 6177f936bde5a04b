// What the door runs on, in one record: the clock, the sysop's console and keyboard, and the
// way the caller line is opened. The program's life (RunDoor) installs the console and keyboard
// of its terminal; a test installs its doubles, and ResetRun puts a whole run back in one call.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/serial/caller_line.h"

namespace gatepost {

// Opens the caller line OpenComm asks for; on failure returns null and says why in `error`.
using LineOpener = std::function<std::unique_ptr<CallerLine>(
    const LineChoice& choice, int port, long speed, int handshake, std::string& error)>;

struct Platform {
  Clock* clock = nullptr;             // none: the system clock
  LocalConsole* console = nullptr;    // none: no terminal, the local screen goes nowhere
  LocalKeyboard* keyboard = nullptr;  // none: no local key ever arrives
  LineOpener openLine = nullptr;      // none: OpenCallerLine (serial device, stdio, socket)
};

void InstallPlatform(Platform platform);
const Platform& CurrentPlatform();

// The caller line the platform opens.
std::unique_ptr<CallerLine> OpenPlatformLine(const LineChoice& choice, int port, long speed,
                                             int handshake, std::string& error);

// Everything a run keeps back as at program start (the door record, the command line, the
// caller line and its carrier event, the exit code, the pending error, the watches and hooks,
// the configuration file), on the given platform.
void ResetRun(Platform platform);

}  // namespace gatepost
