// DOOR32.SYS: the 11 lines today's boards write. The door never writes it back.
#include "dropfiles/door32_sys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/serial/comm_control.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kLineCount = 11;

bool IsOpenSocket(long handle) {
  struct stat info {};
  return handle >= 0 && handle <= INT_MAX && fstat(static_cast<int>(handle), &info) == 0 &&
         S_ISSOCK(info.st_mode);
}

void ReadRealName(const std::string& line) {
  Door.UserName = line;
  Door.FirstName = FirstWordOf(line);
}

// 0 is plain ASCII; ANSI, Avatar, RIP and the richest graphics all draw ANSI in colour.
void ReadEmulation(const std::string& line) {
  const std::int16_t emulation = Number16(line);
  if (emulation >= 1 && emulation <= 4) {
    Door.AnsiMode = -1;
    Door.ColorMode = -1;
  }
}

using line_rules::ReadNumber;
using line_rules::ReadText;

constexpr DropLine kLines[] = {
    {1, UnusedLine},  // comm type and handle: the caller's line
    {2, UnusedLine},
    {3, {ReadText<&DoorRecord::BaudRate>}},
    {4, UnusedLine},  // the board's software: how line 9 counts
    {5, {ReadNumber<&DoorRecord::UserRecord>}},
    {6, {ReadRealName}},
    {7, {ReadText<&DoorRecord::SysopAlias>}},
    {8, {ReadNumber<&DoorRecord::SecurityLevel>}},
    {9, UnusedLine},  // the time left
    {10, {ReadEmulation}},
    {11, {ReadNumber<&DoorRecord::NodeNumber>}},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

// WWIV names itself on line 4 and gives the time left in seconds.
std::int16_t MinutesLeftOf(const std::string& software, const std::string& timeLeft) {
  if (UpperCase(software).rfind("WWIV", 0) == 0) return NearestInt16(Number32(timeLeft) / 60);
  return Number16(timeLeft);
}

// A STDIO word with nothing on standard input: the board gave the door the caller's socket
// instead (the file names it), as a board left at its socket mode does.
bool StdioWithoutACaller(const LineChoice& choice) {
  return choice.named && choice.kind == LineChoice::Kind::Stdio && !CarriesACaller(STDIN_FILENO);
}

// The line the file names; a word of the command tail naming one wins.
void TakeCallerLine(const Door32Line& found) {
  LineChoice choice = CurrentLineChoice();
  switch (found.route) {
    case Door32Line::Route::Local:
      MarkLocalCall();
      return;
    case Door32Line::Route::Serial:
      Door.ComPort = NearestInt16(static_cast<double>(found.handle));
      return;
    case Door32Line::Route::Socket:
      if (choice.named && !StdioWithoutACaller(choice)) return;
      choice.kind = LineChoice::Kind::Socket;
      choice.socketFd = static_cast<int>(found.handle);
      choice.telnet = true;
      break;
    case Door32Line::Route::Stdio:
      if (choice.named) return;
      choice.kind = LineChoice::Kind::Stdio;
      break;
  }
  SetLineChoice(choice);
}

}  // namespace

Door32Line Door32LineOf(std::string_view commType, std::string_view handle) {
  const double type = NumericValue(commType);
  const long number = NearestInt32(NumericValue(handle));
  if (type != 1 && IsOpenSocket(number)) return {Door32Line::Route::Socket, number};
  if (type == 0) return {Door32Line::Route::Local, number};
  if (type == 1) return {Door32Line::Route::Serial, number};
  return {Door32Line::Route::Stdio, number};
}

std::optional<Door32Line> PeekDoor32Line(const std::string& path) {
  try {
    TextFileReader file(path);
    const std::vector<std::string> lines = TakeLines(file, 2, Trimming::Trimmed, 2);
    return Door32LineOf(lines[0], lines[1]);
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

void ReadDoor32Sys() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kDoor32Sys;
    TextFileReader file(Door.DropFilePath);
    const std::vector<std::string> lines =
        TakeLines(file, kLineCount, Trimming::Trimmed, kLineCount);
    ReadLines(kLines, lines);
    Door.MinutesLeft = MinutesLeftOf(lines[3], lines[8]);
    Door.ScreenOn = -1;
    Door.TimesOn = 1;
    SetTimeOfCallNow();
    TakeCallerLine(Door32LineOf(lines[0], lines[1]));
  });
}

}  // namespace gatepost
