/*
 * Draws the sysop's two-row status bar on console rows 24 and 25 and keeps the door's minute
 * counters current. StatusLine recomputes the times, widens the console window to 25 rows, draws
 * either the whole bar or only its clock fields, then narrows the window back to 23 rows and
 * restores the cursor. SysopHelpLine swaps the bar for a key legend and back. clockShown holds the
 * clock fields last drawn, so StatusClockAfterTyping can skip a redraw that would change nothing;
 * every other drawing path clears it.
 */
#include <gatepost/status_line.h>

#include <optional>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>
#include <gatepost/make_attr.h>
#include <gatepost/text.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/session_hooks.h"
#include "io/status_clock.h"

namespace gatepost {

namespace {

constexpr int kBarAttr = 0x70;    // black on light grey
constexpr int kNodeAttr = 0x4E;   // yellow on red
constexpr int kBlinkAttr = 0xF0;  // blinking black on light grey

// The clock fields as DrawClockFields last drew them; none when the bar may show others.
struct ClockFields {
  std::int16_t used;
  std::int16_t remaining;
  int hour;
  int minute;
  bool operator==(const ClockFields&) const = default;
};
std::optional<ClockFields> clockShown;

// Saturates instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
std::int16_t Clamp16(long value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32768;
  return static_cast<std::int16_t>(value);
}

std::string NodeText() {
  std::string node = std::to_string(Door.NodeNumber);
  // Node 7 becomes "7 ", so the blank covers whatever was left in the second cell by an earlier
  // two-digit node.
  return Door.NodeNumber < 10 ? node + " " : node;
}

std::string ClockText() {
  LocalTime now = TheClock().Now();
  return TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute);
}

// Text in the bar's columns col..col+width-1 and never past them, whatever the drop file held.
void DrawField(int row, int col, int width, const std::string& text) {
  if (width > 0) Console().WriteCells(row, col, Left(text, width), kBarAttr);
}

// Three digits at most: a board that writes seconds or a placeholder on a minutes line shows
// 999 rather than spilling over the clock.
void DrawMinutes(int row, long minutes) {
  if (minutes > 999) minutes = 999;
  if (minutes < -99) minutes = -99;
  // After the clamp, the number fits three digits; the leading blank keeps it apart from text that
  // ends at column 69.
  DrawField(row, 70, 4, " " + FormatMask(minutes, "###"));
}

std::string TimesOnText(long times) {
  // Picks a mask only as wide as the count needs, from five digits down to a plain number below
  // 10.
  if (times > 9999) return FormatMask(times, "##,###");
  if (times > 999) return FormatMask(times, "#,###");
  if (times > 99) return FormatMask(times, "###");
  if (times > 9) return FormatMask(times, "##");
  return PrintForm(times);
}

ClockFields ClockFieldsNow() {
  const LocalTime now = TheClock().Now();
  return ClockFields{Door.MinutesUsed, Door.MinutesRemaining, now.Hour, now.Minute};
}

void DrawClockFields() {
  const ClockFields fields = ClockFieldsNow();
  DrawMinutes(24, fields.used);
  DrawMinutes(25, fields.remaining);
  // Draws from the same snapshot it records, so clockShown matches what is actually on the bar.
  Console().WriteCells(25, 75, TwoDigits(fields.hour) + ":" + TwoDigits(fields.minute), kBarAttr);
  clockShown = fields;
}

void DrawFullStatus() {
  LocalConsole& console = Console();
  console.WriteCells(24, 1, Left(NodeText(), 2), kNodeAttr);
  // Up to column 68: the time fields follow from 70.
  constexpr int kTextEnd = 69;
  // "E" is added only on a remote call with error correction.
  std::string who = "(" + Door.BaudRate +
                    (Door.LocalMode == 0 && Door.ErrorCorrecting != 0 ? "E" : "") + ") " +
                    Door.UserName;
  DrawField(24, 3, kTextEnd - 3, who);
  int afterName = 3 + static_cast<int>(who.size());
  std::string title = Door.DoorTitle + Door.DoorVersion;
  // The title is centred on 79 columns, or placed two columns after the name if the name reaches
  // that far. For example, a 20-character title starts at column 29, but a 30-character `who` ends
  // at 33, so the title moves to 35. A start at or past 69 gives DrawField no width, and nothing
  // is drawn.
  int titleCol = (79 - static_cast<int>(title.size())) / 2;
  if (afterName > titleCol) titleCol = afterName + 2;
  DrawField(24, titleCol, kTextEnd - titleCol, title);
  DrawMinutes(24, Door.MinutesUsed);
  // Only for drop files that DropFileIsPcboardFamily accepts.
  if (DropFileIsPcboardFamily()) {
    console.WriteCells(24, 74, Door.SysopNextFlag.empty() ? " " : Door.SysopNextFlag.substr(0, 1),
                       kBlinkAttr);
  }
  DrawField(24, 75, 5, Door.TimeOfCall);

  console.WriteCells(25, 1, Door.AnsiMode == -1 ? "G" : "A", kBarAttr);
  DrawField(25, 3, 12, "(" + Door.LastDateCalled + ")  ");
  // Blanks up to "Times On=": the sysop's level keys may shorten the number.
  std::string level = "Sec(0)=" + std::to_string(Door.SecurityLevel);
  // Padding to 12 blanks out digits left over from a longer level.
  if (level.size() < 12) level.resize(12, ' ');
  DrawField(25, 15, 12, level);
  DrawField(25, 27, 33,
            "Times On=" + TimesOnText(Door.TimesOn) + "  Up:Dn=" +
                std::to_string(Door.TotalUploads) + ":" + std::to_string(Door.TotalDownloads));
  console.WriteCells(25, 60, "HOME=Help", kBarAttr);
  DrawMinutes(25, Door.MinutesRemaining);
  console.WriteCells(25, 75, ClockText(), kBarAttr);
}

void DrawHelpLegend() {
  LocalConsole& console = Console();
  console.WriteCells(24, 1, NodeText(), kNodeAttr);
  std::string keys;
  if (DropFileIsPcboardFamily()) {
    keys =
        "ALT-N = NEXT   ALT-X = DOS    \x18 = Time+   \x19 = Time-   \x1a = Level+   \x1b = Level-";
  } else {
    keys =
        " \x18 = Add Time     \x19 = Subtract Time     \x1a = Add Level     \x1b = Subtract Level ";
  }
  console.WriteCells(24, 3, keys, kBarAttr);
  console.WriteCells(
      25, 1, "  F3=Print[ ]  F4=Page[ ]  F5=Shell  F7=Alarm[ ]  F8=Dump  F9=Display  F10=Chat",
      kBarAttr);
  console.WriteCells(25, 12, Door.PrinterOn == -1 ? "Y" : "N", kBarAttr);
  console.WriteCells(25, 24, Door.PageBell == -1 ? "Y" : "N", kBarAttr);
  console.WriteCells(25, 47, Door.CallerAlarm == -1 ? "Y" : "N", kBarAttr);
}

void BlankBar() {
  Console().FillRow(24, kBarAttr);
  Console().FillRow(25, kBarAttr);
}

}  // namespace

void UpdateTimeFields() {
  LocalTime now = TheClock().Now();
  long nowMinutes = now.Hour * 60L + now.Minute;
  // A minute of day below the door's start is taken to be after midnight. With a start of 1430 and
  // a clock reading of 5, the time becomes 1445, which is 15 minutes in the door.
  if (nowMinutes < Door.DoorStartMinutes) nowMinutes += 1440;
  Door.NowMinutes = Clamp16(nowMinutes);
  Door.MinutesInDoor = Clamp16(nowMinutes - Door.DoorStartMinutes);
  long used = nowMinutes - Door.TimeOfCallMinutes;
  if (used < 0) used += 1440;
  Door.MinutesUsed = Clamp16(used);
  // TimeAdjust is subtracted, so lowering it (as chat time does) raises the minutes remaining. A
  // result below 1 shows as 0.
  long remaining = static_cast<long>(Door.MinutesLeft) - Door.TimeAdjust - Door.MinutesInDoor -
                   Door.ExtraMinutesUsed;
  Door.MinutesRemaining = Clamp16(remaining < 1 ? 0 : remaining);
}

long MillisecondsUntilStatusChange() {
  long due = MillisecondsToNextMinute();
  // While the legend is up, the wait can end earlier, at the next second of the day that is a
  // multiple of 30 or of 181. For example, at second 100 the loop starts from 101 and stops at
  // 120. A negative wait is ignored.
  if (Door.HelpLineShown != 0 && Door.ScreenOn == -1) {
    LocalTime now = TheClock().Now();
    long second = (now.Hour * 60L + now.Minute) * 60L + now.Second + 1;
    while (second % 30 != 0 && second % 181 != 0)
      ++second;
    long legendGoes = MillisecondsUntilSecondOfDay(second);
    if (legendGoes >= 0 && legendGoes < due) due = legendGoes;
  }
  return due;
}

void BlankStatusRows() {
  clockShown.reset();
  LocalConsole& console = Console();
  // Widens the window only for the blanking. The 23-row window, the default colour and a homed
  // cursor are restored afterwards.
  console.SetWindow(1, 25);
  BlankBar();
  console.SetColor(7, 0);
  console.SetWindow(1, 23);
  console.MoveCursor(1, 1);
}

// `mode` is written back: if the legend was showing, the legend is dropped and the whole bar is
// forced, since the clock fields alone would leave legend text beside them.
void StatusLine(int& mode) {
  Guarded(TrapGroup::ScreenOutput, [&] {
    clockShown.reset();
    UpdateTimeFields();
    LocalConsole& console = Console();
    if (Door.ScreenOn == -1) {
      console.SetWindow(1, 25);
      if (Door.HelpLineShown != 0) {
        mode = kStatusFull;
        Door.HelpLineShown = 0;
        BlankBar();
      }
      if (mode == kStatusClock) {
        DrawClockFields();
      } else {
        DrawFullStatus();
      }
      // Drawing moved the console cursor, so it goes back to where the door's echo continues.
      console.MoveCursor(Door.CursorRow, Door.CursorCol);
    }
    console.SetWindow(1, 23);
    console.SetColor(7, 0);
  });
}

void StatusLine(const int& mode) {
  // The copy lets a constant such as kStatusFull be passed; the forced change of mode stays local.
  int copy = mode;
  StatusLine(copy);
}

void SysopHelpLine() {
  Guarded(TrapGroup::ScreenOutput, [&] {
    clockShown.reset();
    LocalConsole& console = Console();
    // Toggles 0 to 1 (show the legend) and 1 to 0 (bar again). The flag changes even with the
    // display off, so the next StatusLine sees it. Any other value only forgets clockShown.
    if (Door.HelpLineShown == 0) {
      Door.HelpLineShown = 1;
      if (Door.ScreenOn == -1) {
        console.SetWindow(1, 25);
        BlankBar();
        DrawHelpLegend();
        console.SetWindow(1, 23);
        console.SetColor(7, 0);
        // The window is 23 rows, so the cursor cannot stay on the bar rows.
        if (Door.CursorRow > 23) Door.CursorRow = 23;
        console.MoveCursor(Door.CursorRow, Door.CursorCol);
        console.ShowCursor(true);
      }
    } else if (Door.HelpLineShown == 1) {
      Door.HelpLineShown = 0;
      if (Door.ScreenOn == -1) {
        console.SetWindow(1, 25);
        BlankBar();
        console.SetWindow(1, 23);
        console.MoveCursor(Door.CursorRow, Door.CursorCol);
        console.ShowCursor(true);
        StatusLine(kStatusFull);
      }
    }
  });
}

void StatusClockAfterTyping() {
  Guarded(TrapGroup::ScreenOutput, [] {
    // Updated first, so the comparison below uses the current minutes.
    UpdateTimeFields();
    // With the display off, the legend up, or any field changed, the ordinary path draws, or just
    // resets the window.
    if (Door.ScreenOn != -1 || Door.HelpLineShown != 0 || clockShown != ClockFieldsNow()) {
      StatusLine(kStatusClock);
      return;
    }
    // What StatusLine leaves behind, the fields that stand as they are aside.
    LocalConsole& console = Console();
    console.MoveCursor(Door.CursorRow, Door.CursorCol);
    console.SetWindow(1, 23);
    console.SetColor(7, 0);
  });
}

void ForgetStatusClockShown() {
  clockShown.reset();
}

}  // namespace gatepost
