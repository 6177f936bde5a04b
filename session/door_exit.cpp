#include <gatepost/door_exit.h>

#include <vector>

#include <gatepost/comm.h>
#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/exit_code.h>
#include <gatepost/screen_control.h>
#include <gatepost/text.h>

#include "door/command_line.h"
#include "door/error_log.h"
#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/output_gathering.h"
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"
#include "dropfiles/drop_file_kinds.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

// Blanks that centre a line for a caller without ANSI: half of what the visible text leaves
// of 80 columns, a half going to the even neighbour.
std::string Indent(const std::string& visible) {
  const std::string shown = Left(visible, 78);
  int blanks = ToInt16((80.0 - static_cast<double>(shown.size())) / 2.0);
  return std::string(static_cast<std::size_t>(blanks), ' ');
}

// A piece of a goodbye line in its colour. The pieces are shown as written: the door's title
// and the board's name are the door author's and the sysop's text, never markup ("|09Lagoon"
// is a board name with a pipe colour code, as boards write them).
struct Piece {
  std::string text;
  int fg;
};

void ShowAsWritten(const std::string& text, int fg, int col, int newLine) {
  Door.RawText = 1;
  Display(text, fg, 0, 0, 0, 0, col, newLine);
}

void GoodbyeLine(const std::vector<Piece>& pieces, int newLine) {
  std::string visible;
  for (const Piece& piece : pieces)
    visible += piece.text;
  int col = 0;
  std::string indent;
  if (Door.AnsiMode == -1) {
    // Centred as Display centres.
    const int pad = 80 - static_cast<int>(visible.size());
    if (visible.size() <= 80) col = pad > 1 ? pad / 2 : 1;
  } else {
    indent = Indent(visible);
  }
  for (std::size_t at = 0; at < pieces.size(); ++at) {
    const bool last = at + 1 == pieces.size();
    ShowAsWritten(at == 0 ? indent + pieces[at].text : pieces[at].text, pieces[at].fg,
                  at == 0 ? col : 0, last ? newLine : 0);
  }
}

void SayGoodbye() {
  NewLines(1);
  GoodbyeLine({{"Thank you for using ", 14}, {Door.DoorTitle, 12}}, 1);
  NewLines(1);
  GoodbyeLine({{"Please wait while ", 11}, {Trim(Door.BbsName), 13}, {" reloads.", 11}}, 0);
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
  // A caller who has hung up already leaves nothing to drop: no pauses for a line that is gone.
  if (CarrierLostLatched() || CarrierAbsent() == 1) return;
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
  ShowAsWritten("Thanks for calling, " + Door.FirstName + "!", 10, 0, 1);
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
    // What the door has drawn leaves now, not after the write-back's syncs: the caller's last
    // screen, a file shown to its end, is not held for them.
    FlushGatheredOutput();
    WriteDropFileBack();
  }
  if (Door.HangUpOnExit == 1) LogOff();
  if (PendingErrorNumber() != 0) {
    WriteErrorLog(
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
