#include <gatepost/program.h>

#include <signal.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gatepost/comm.h>
#include <gatepost/door_exit.h>
#include <gatepost/error_trap.h>
#include <gatepost/exit_code.h>
#include <gatepost/runtime_error.h>

#include "door/command_line.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/lowlevel/local_terminal.h"
#include "door/lowlevel/output_gathering.h"
#include "door/platform.h"
#include "door/seat/sysop_seat.h"
#include "door/serial/comm_control.h"
#include "door/serial/hangup_signal.h"
#include "session/caller_streams.h"
#include "session/door_started.h"

namespace gatepost {

namespace {

// Only async-signal-safe calls: put the terminal back and die of the signal.
void DieOfSignal(int signal) {
  RestoreLocalTerminalFromSignal();
  RemoveSeatSocketFromSignal();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A board (or socat) ends a door's line with SIGHUP or SIGTERM: once a caller line is in use
// (re-opens included) that is the caller going, which the door handles as a lost carrier.
void OnHangupSignal(int signal) {
  if (CallerLineHeld()) {
    NoteHangupSignal();
    return;
  }
  DieOfSignal(signal);
}

void InstallSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  struct sigaction die {};
  die.sa_handler = DieOfSignal;
  sigemptyset(&die.sa_mask);
  sigaction(SIGINT, &die, nullptr);
  sigaction(SIGQUIT, &die, nullptr);
  sigaction(SIGABRT, &die, nullptr);
  struct sigaction hangup {};
  hangup.sa_handler = OnHangupSignal;
  sigemptyset(&hangup.sa_mask);
  sigaction(SIGHUP, &hangup, nullptr);
  sigaction(SIGTERM, &hangup, nullptr);
}

}  // namespace

int RunDoor(int argc, char** argv, void (*entry)()) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  SetCommandLine(args);
  LineChoice choice = ParseLineWords(args);
  SetLineChoice(choice);
  PrepareHangupSignal();
  SetDoorStarted(false);
  InstallSignals();

  static LocalConsole console;
  static LocalKeyboard keyboard;
  // With the caller on standard input/output the process's terminal is the caller's.
  if (!CallerOnStandardStreams()) OpenLocalTerminal(console, keyboard);
  KeepConsoleForSeat(console);
  Platform platform = CurrentPlatform();
  platform.console = &console;
  platform.keyboard = &keyboard;
  InstallPlatform(std::move(platform));

  GatherOutput(true);
  int code = 0;
  try {
    try {
      entry();
      // A door that returns without DoorExit still gives the board its drop file back.
      if (DoorStarted()) DoorExit("N");
      code = RecordedExitCode();
    } catch (const RuntimeError& error) {
      RunGroupTrap(TrapGroup::Core, error);
    } catch (const std::bad_alloc& failure) {
      RunGroupTrap(TrapGroup::Core, RuntimeError(kOutOfMemory, 0, failure.what()));
    } catch (const std::out_of_range& failure) {
      RunGroupTrap(TrapGroup::Core, RuntimeError(kSubscriptOutOfRange, 0, failure.what()));
    } catch (const std::exception& failure) {
      // Any other failure still ends the run the controlled way, terminal put back, and the
      // door's own words on what failed go under the error's line.
      RunGroupTrap(TrapGroup::Core, RuntimeError(kIllegalFunctionCall, 0, failure.what()));
    }
  } catch (const ProgramEnded& ended) {
    code = ended.ExitCode;
  }
  GatherOutput(false);
  CloseSysopSeat();
  ReleaseComm();
  CloseLocalTerminal();
  return code;
}

}  // namespace gatepost
