#include <gatepost/door_exit.h>

#include <gatepost/comm.h>
#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/exit_code.h>
#include <gatepost/screen_control.h>
#include <gatepost/text.h>

#include "door/command_line.h"
#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"
#include "dropfiles/drop_file_kinds.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

// Blanks that centre a line for a caller without ANSI: half of what the visible text leaves
// of 80 columns, a half going to the even neighbour.
std::string Indent(const std::string& upperCaseWidth) {
  std::string visible = Left(upperCaseWidth, 78);
  int blanks = ToInt16((80.0 - static_cast<double>(visible.size())) / 2.0);
  return std::string(static_cast<std::size_t>(blanks), ' ');
}

void GoodbyeLine(const std::string& text, const std::string& width, int fg, int newLine) {
  if (Door.AnsiMode == -1) {
    Display(text, fg, 0, 0, 0, 0, 0, newLine, 1);
  } else {
    Display(Indent(width) + text, fg, 0, 0, 0, 0, 0, newLine);
  }
}

void SayGoodbye() {
  NewLines(1);
  GoodbyeLine("Thank you for using ^" + Door.DoorTitle + "^",
              "Thank YOU FOR USING " + Door.DoorTitle, 14, 1);
  NewLines(1);
  const std::string board = Trim(Door.BbsName);
  GoodbyeLine("Please wait while |" + board + "| reloads.",
              "PLEASE WAIT WHILE " + board + " RELOADS.", 11, 0);
  Display(" ", 15, 0, 0, 0, 0, 0, 1);
}

void WriteDropFileBack() {
  if (WriteDropFileOfKind(Door.DropFileType)) return;
  Console().Bell();
  Console().Write("Error writing System File!!");
  Console().NewLine();
  Delay(4);
}

void HangUp() {
  // The line dropping now is ours, not the caller's.
  EnableCarrierEvent(false);
  Delay(2);
  SetDtr(0);
  Delay(2);
  SetDtr(1);
  Delay(2);
  if (CommHasModem()) WriteString("ATH1" + Door.CrLf);
  Delay(2);
}

void LogOff() {
  SetExitCode(LogOffExitCode(Door.DropFileType));
  NewLines(1);
  Display("Minutes Used:" + BlankedNumberText(Door.MinutesUsed), 11, 0, 0, 0, 0, 0, 1);
  NewLines(1);
  Display("Thanks for calling, " + Door.FirstName + "!", 10, 0, 0, 0, 0, 0, 1);
  if (Door.LocalMode == 0) HangUp();
}

void Leave(const std::string& given) {
  const std::string mode = UpperCase(given);
  if (CommandTailHasLocal()) {
    Console().NewLine();
    Console().Write("Returning you to DOS");
    Console().NewLine();
  } else {
    if (mode == "Y") SayGoodbye();
    if (mode == "G") Door.HangUpOnExit = 1;
    WriteDropFileBack();
  }
  if (Door.HangUpOnExit == 1) LogOff();
  if (PendingErrorNumber() != 0) {
    AppendToFile(kErrorLogName,
                 DoorExitLogLine(PendingErrorNumber(), PendingErrorLine(), DateText(), TimeText()));
  }
  if (CommOpen()) CloseComm();
}

}  // namespace

void DoorExit(const std::string& mode) {
  SetCallEnding(true);
  Guarded(TrapGroup::Core, [&] { Leave(mode); });
  EndProgram();
}

}  // namespace gatepost
