#include "io/screens_kept.h"

#include <algorithm>
#include <string_view>

#include <gatepost/comm.h>
#include <gatepost/door_record.h>
#include <gatepost/status_line.h>

#include "door/lowlevel/cp437.h"
#include "door/lowlevel/idle_memory.h"
#include "door/lowlevel/local_console.h"
#include "door/seat/screen_model.h"
#include "door/seat/sysop_seat.h"
#include "door/serial/comm_control.h"
#include "io/screen_record.h"

namespace gatepost {

namespace {

constexpr int kWindowRows = 23;

std::unique_ptr<ScreenRecord> callerScreen;

void KeepCallerText(std::string_view text) {
  callerScreen->Add(text);
}

void SettleCallerScreen() {
  callerScreen->Settle();
}

// The caller's screen of this call; null when none is kept (a local call).
const ScreenModel* CallerScreen() {
  return CallerScreenKept() ? &callerScreen->Screen() : nullptr;
}

std::unique_ptr<ScreenModel> CopyOf(const ScreenModel* screen) {
  return screen != nullptr ? std::make_unique<ScreenModel>(*screen) : nullptr;
}

// A cell's glyph in the PC character set; "?" for one it has not.
char ByteOf(char16_t glyph) {
  const int byte = Cp437ByteOf(glyph);
  return byte < 0 ? '?' : static_cast<char>(byte);
}

// A caller without ANSI gets the lines of the screen as text, up to where the cursor was.
std::string PlainLines(const ScreenModel& screen) {
  std::string out = "\r\n";
  for (int row = 1; row <= screen.CursorRow(); ++row) {
    std::string line;
    const int end = row == screen.CursorRow() ? screen.CursorCol() - 1 : ScreenModel::kColumns;
    for (int col = 1; col <= end; ++col)
      line += ByteOf(screen.GlyphAt(row, col));
    if (row < screen.CursorRow()) {
      line.erase(line.find_last_not_of(' ') + 1);
      line += "\r\n";
    }
    out += line;
  }
  return out;
}

void DrawForCaller(const ScreenModel& screen) {
  if (Door.AnsiMode == -1) {
    WriteString(Utf8GlyphsToCp437(screen.Replay()));
  } else {
    WriteString(PlainLines(screen));
  }
}

// The screen's rows of the text window written into the console's cells, a run of one colour
// at a time; the cursor and colour as the screen has them.
void DrawOnConsole(const ScreenModel& screen) {
  LocalConsole& console = Console();
  for (int row = 1; row <= kWindowRows; ++row) {
    for (int col = 1; col <= ScreenModel::kColumns;) {
      const int attr = screen.AttributeAt(row, col);
      const int from = col;
      std::string run;
      for (; col <= ScreenModel::kColumns && screen.AttributeAt(row, col) == attr; ++col)
        run += ByteOf(screen.GlyphAt(row, col));
      console.WriteCells(row, from, run, attr);
    }
  }
  const int attr = screen.CursorAttribute();
  console.SetColor((attr & 15) + ((attr & 0x80) != 0 ? 16 : 0), attr >> 4 & 7);
  console.MoveCursor(std::min(screen.CursorRow(), kWindowRows), screen.CursorCol());
  console.ShowCursor(screen.CursorVisible());
}

}  // namespace

void KeepCallerScreen() {
  callerScreen = std::make_unique<ScreenRecord>();
  WatchCallerOutput(KeepCallerText);
  AlsoGiveBackWhenIdle(SettleCallerScreen);
}

ScreensTaken::ScreensTaken()
    : caller_(CopyOf(CallerScreen())),
      sysop_(CopyOf(KeptConsoleScreen())),
      cursorRow_(Door.CursorRow),
      cursorCol_(Door.CursorCol),
      skipNewLine_(Door.SkipNewLine),
      inputText_(Door.InputText) {}

ScreensTaken::~ScreensTaken() = default;

void ScreensTaken::DrawAgain() {
  // First, as the status bar puts the local cursor back where the echo goes.
  Door.CursorRow = cursorRow_;
  Door.CursorCol = cursorCol_;
  Door.SkipNewLine = skipNewLine_;
  Door.InputText = inputText_;
  if (caller_ != nullptr) DrawForCaller(*caller_);
  // The console's own screen where it is kept, else the caller's, which it showed.
  const ScreenModel* sysop = sysop_ != nullptr ? sysop_.get() : caller_.get();
  if (Door.ScreenOn == -1 && sysop != nullptr) {
    DrawOnConsole(*sysop);
    StatusLine(kStatusFull);
  }
}

void DrawCallerScreenLocally() {
  if (const ScreenModel* screen = CallerScreen()) DrawOnConsole(*screen);
}

// Asked on every drawing while someone looks: the record is not read for it.
bool CallerScreenKept() {
  return Door.LocalMode == 0 && CallerOutputWatched() == KeepCallerText;
}

}  // namespace gatepost
