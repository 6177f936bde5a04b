#include <gatepost/show_file.h>

#include <cstdint>
#include <string_view>

#include <gatepost/comm.h>
#include <gatepost/data_files.h>
#include <gatepost/delay.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/file_exists.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/lowlevel/local_console.h"
#include "door/serial/comm_control.h"

namespace gatepost {

namespace {

constexpr int kLinesPerPage = 21;
constexpr int kPromptRow = 23;
// A screen file goes out as it is read, this much at a time, so that memory stays small
// whatever its size.
constexpr std::size_t kPieceBytes = 64 * 1024;
// A line of a file shown through Display goes in pieces no longer than this: no real screen
// line is near it.
constexpr std::size_t kDisplayedPieceBytes = 8 * 1024;

std::int16_t Clamped16(std::size_t value) {
  return static_cast<std::int16_t>(value > 32767 ? 32767 : value);
}

// Nothing more of a file is read for a caller who has hung up.
bool CallerGone() {
  return Door.LocalMode == 0 && CarrierLostLatched();
}

// A file whose first three lines hold the text of the save-cursor sequence is an animation.
bool IsAnimation(const std::string& path) {
  TextFileReader reader(path);
  std::string piece;
  for (int line = 0; line < 3; ++line) {
    if (line > 0 && reader.AtEnd()) break;
    char before = '\0';  // the last byte of the line's previous piece
    for (bool last = false; !last;) {
      last = reader.ReadPiece(piece, kPieceBytes);
      if (piece.find("[s") != std::string::npos || (before == '[' && piece.rfind('s', 0) == 0))
        return true;
      if (!piece.empty()) before = piece.back();
    }
  }
  return false;
}

void Send(std::string_view bytes) {
  if (Door.ScreenOn == -1) Console().Write(bytes);
  if (Door.LocalMode == 0) WriteString(bytes);
}

void SendAnimation(const std::string& path) {
  TextFileReader reader(path);
  std::string lines;  // lines sent together: each send costs more than its bytes
  std::size_t count = 0;
  while (!reader.AtEnd() && !CallerGone()) {
    count += reader.AppendPieces(lines, kPieceBytes);
    Send(lines);
    lines.clear();
  }
  if (Door.ScreenOn == -1) Console().Write("\r\n");
  if (Door.LocalMode == 0) WriteString(std::string(1, '\0'));
  Door.CursorRow = Clamped16(count);
}

void SendPageLine(TextFileReader& reader, int mode) {
  std::string piece;
  if (mode == 2) {
    for (bool last = false; !last;) {
      last = reader.ReadPiece(piece, kDisplayedPieceBytes);
      Display(piece, 15, 0, 0, 0, Door.CursorRow, Door.CursorCol);
    }
    return;
  }
  if (Door.ScreenOn == -1) Console().SetColor(15, 0);
  for (bool last = false; !last && !CallerGone();) {
    last = reader.ReadPiece(piece, kPieceBytes);
    Send(piece);
  }
  if (Door.ScreenOn == -1) Console().Write("\r\n");
  if (Door.LocalMode == 0) WriteString(std::string(1, '\0') + Door.CrLf);
}

void SendPages(const std::string& path, int mode) {
  TextFileReader reader(path);
  int counter = 1;
  while (!reader.AtEnd() && !CallerGone()) {
    SendPageLine(reader, mode);
    ++Door.CursorRow;
    Door.CursorCol = 1;
    if (++counter < kLinesPerPage + 1) continue;
    PressEnterOrExit();
    if (UpperCase(Door.InputText) == "E") return;
    counter = 1;
    ClearScreen(0);
  }
}

// The name is looked for in the door's data folders as well, so the door shows its screens
// whatever folder the board starts it in.
void ShowTrimmed(const std::string& name, int pause, int mode) {
  const std::string path = FindDataFile(name);
  if (FileExists(path) == 0) {
    NewLines(1);
    Display("File not found!", 12, 0, 0, 1, 0, 0, 1, 1);
    Delay(2);
    return;
  }
  if (mode == 1) {
    ClearScreen(0);
  } else {
    Display(std::string(), 15, 0, 0, 0, 1, 1);
  }
  if (IsAnimation(path)) {
    SendAnimation(path);
  } else {
    SendPages(path, mode);
  }
  if (pause == 1) PressEnter();
}

// The prompt on row 23 and one key; in ANSI mode the prompt leaves no trace and the text goes
// on where it stood. The place is taken before row 23 is cleared, which moves the cursor record
// there; from row 23 itself the line is ended first and the text goes on at its start.
void AskForKey(const std::string& ansiPrompt, const std::string& plainPrompt, bool plainMovesDown) {
  if (Door.CursorRow == kPromptRow) NewLines(1);
  const std::int16_t row = Door.CursorRow;
  const std::int16_t col = Door.CursorCol;
  if (row != kPromptRow) ClrEol(kPromptRow, 1, 0);
  if (Door.AnsiMode == -1) {
    Display(ansiPrompt, 12, 0, 0, 0, kPromptRow, 1, 0, 1);
  } else {
    if (plainMovesDown && row < kPromptRow) NewLines(1);
    Display(plainPrompt, 15, 0, 0, 0, 0, 0, 1);
  }
  Door.SkipNewLine = 1;
  GetInput(1, 0, 10, 0);
  if (Door.AnsiMode == -1) {
    ClrEol(kPromptRow, 1, 0);
    Door.CursorRow = row;
    Door.CursorCol = col;
  }
}

}  // namespace

void ShowFile(std::string& name, int pause, int mode) {
  Guarded(TrapGroup::Core, [&] {
    name = Trim(name);
    ShowTrimmed(name, pause, mode);
  });
}

void ShowFile(const std::string& name, int pause, int mode) {
  std::string copy = name;
  ShowFile(copy, pause, mode);
}

void PressEnter() {
  Guarded(TrapGroup::Core, [] {
    AskForKey(" Press <%}ENTER}> to Continue ", std::string(27, ' ') + "Press <ENTER> to Continue",
              true);
  });
}

void PressEnterOrExit() {
  Guarded(TrapGroup::Core, [] {
    AskForKey(" Press <%}ENTER}> to Continue or <%}E}> to Exit ",
              std::string(20, ' ') + "Press <ENTER> to Continue or <E> to Exit", false);
  });
}

}  // namespace gatepost
