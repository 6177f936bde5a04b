/*
 * Holds the one installed Platform record and answers each lookup from it, using file-local
 * defaults for any member left null. TheClock, Console and Keyboard return references, so callers
 * reach whatever was installed last. ResetRun installs a platform and returns every run-wide
 * setting to its start state.
 */
#include "door/platform.h"

#include <utility>

#include <gatepost/data_files.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/exit_code.h>

#include "door/command_line.h"
#include "door/configuration_file.h"
#include "door/lowlevel/reported_dos_version.h"
#include "door/lowlevel/wait.h"
#include "door/replace_file.h"
#include "door/serial/comm_control.h"
#include "door/serial/hangup_signal.h"
#include "door/session_hooks.h"

namespace gatepost {

namespace {

// Defaults used when the record has no clock, console or keyboard; they live for the whole
// program, so the references handed out stay valid.
SystemClock systemClock;
LocalConsole noConsole;
LocalKeyboard noKeyboard;
Platform platform;

}  // namespace

void InstallPlatform(Platform installed) {
  // Replaces the whole record; any member left unset falls back to the defaults above.
  platform = std::move(installed);
}

const Platform& CurrentPlatform() {
  return platform;
}

Clock& TheClock() {
  return platform.clock != nullptr ? *platform.clock : systemClock;
}

LocalConsole& Console() {
  return platform.console != nullptr ? *platform.console : noConsole;
}

LocalKeyboard& Keyboard() {
  return platform.keyboard != nullptr ? *platform.keyboard : noKeyboard;
}

std::unique_ptr<CallerLine> OpenPlatformLine(const LineChoice& choice, int port, long speed,
                                             int handshake, std::string& error) {
  if (platform.openLine) return platform.openLine(choice, port, speed, handshake, error);
  return OpenCallerLine(choice, port, speed, handshake, error);
}

void ResetRun(Platform installed) {
  ResetComm();
  InstallPlatform(std::move(installed));
  ResetDoorRecord();
  ClearHangupSignal();
  SetCommandLine({});
  SetLineChoice(LineChoice{});
  SetExitCode(0);
  SetPendingError(0, 0);
  SetReportedDosVersion(6, 22);
  SetDoorWatch(nullptr);
  AfterFirstScreen(nullptr);
  SetSessionHooks(SessionHooks{});
  ForgetConfigurationFile();
  SetConfigurationFolder("");
  ForgetReplacedFiles();
}

}  // namespace gatepost
