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
#include "door/serial/start_raw.h"
#include "io/local_display.h"
#include "session/caller_streams.h"
#include "session/door_help.h"
#include "session/door_started.h"
#include "session/startup_notice.h"

namespace gatepost {

namespace {

// Only async-signal-safe calls: put the terminals back and die of the signal.
void DieOfSignal(int signal) {
  RestoreLocalTerminalFromSignal();
  RestoreModesFoundAtStart();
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

// The terminal raises these for bytes typed on it (si_code SI_KERNEL); on a line the board
// left line-edited those bytes are the caller's, who must not end or stop the door. The
// sysop's console is raw and sends none. Sent by another process (the board), SIGINT and
// SIGQUIT end the call as SIGTERM does; SIGTSTP stops the door as it would any program.
bool FromTerminal(const siginfo_t* info) {
  return info != nullptr && info->si_code == SI_KERNEL;
}

void OnInterruptSignal(int signal, siginfo_t* info, void*) {
  if (!FromTerminal(info)) OnHangupSignal(signal);
}

void OnStopSignal(int, siginfo_t* info, void*) {
  if (!FromTerminal(info)) ::raise(SIGSTOP);
}

void Install(int signal, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void InstallSignals() {
  ::signal(SIGPIPE, SIG_IGN);
  // A door in the background of the caller's terminal reads and writes its line all the same.
  ::signal(SIGTTIN, SIG_IGN);
  ::signal(SIGTTOU, SIG_IGN);
  Install(SIGINT, OnInterruptSignal);
  Install(SIGQUIT, OnInterruptSignal);
  Install(SIGTSTP, OnStopSignal);
  struct sigaction die {};
  die.sa_handler = DieOfSignal;
  sigemptyset(&die.sa_mask);
  sigaction(SIGABRT, &die, nullptr);
  struct sigaction hangup {};
  hangup.sa_handler = OnHangupSignal;
  sigemptyset(&hangup.sa_mask);
  sigaction(SIGHUP, &hangup, nullptr);
  sigaction(SIGTERM, &hangup, nullptr);
}

}  // namespace

int RunDoor(int argc, char** argv, void (*entry)()) {
  // Signals first: until the caller's line is raw, its bytes may raise them.
  PrepareHangupSignal();
  InstallSignals();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (AnswerHelpWords(args)) return 0;
  SetProgramName(argc > 0 ? argv[0] : "");
  SetCommandLine(args);
  LineChoice choice = ParseLineWords(args);
  SetLineChoice(choice);
  SetDoorStarted(false);

  static LocalConsole console;
  static LocalKeyboard keyboard;
  // With the caller on standard input/output the process's terminal is the caller's.
  if (CallerOnStandardStreams()) {
    MakeStandardStreamsRaw();
  } else {
    OpenLocalTerminal(console, keyboard);
  }
  KeepConsoleForSeat(console, {LocalDisplayCanBeDrawnAgain, DrawLocalDisplayAgain});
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
    if (!DoorStarted()) TellCallerDoorCouldNotStart();
  }
  GatherOutput(false);
  CloseSysopSeat();
  ReleaseComm();
  RestoreModesFoundAtStart();
  CloseLocalTerminal();
  return code;
}

}  // namespace gatepost
