// TRIBBS.SYS: up to 18 lines. It marks ANSI rather than colour, and names the board's sysop.
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kLineCount = 18;

void ReadUserName(const std::string& line) {
  Door.UserName = line;
  Door.FirstName = FirstWordOf(line);
}

// A rate of "0" marks a local logon, on the line of the caller's rate and on the line of the
// port's rate alike.
void ReadBaudRate(const std::string& line) {
  Door.BaudRate = line;
  if (line == "0") MarkLocalCall();
}

std::string WriteBaudRate() {
  return Door.BaudRate == "LOCAL" ? "0" : Door.BaudRate;
}

void ReadDteRate(const std::string& line) {
  Door.DteRate = line == "0" ? Door.BaudRate : line;
}

std::string WriteDteRate() {
  return Door.DteRate == "LOCAL" ? "0" : Door.DteRate;
}

// The board's sysop replaces the one of the configuration file.
void ReadSysopName(const std::string& line) {
  Door.SysopName = Trim(line);
  std::size_t blank = Door.SysopName.find(' ');
  if (blank == std::string::npos) return;
  Door.SysopFirstName = Door.SysopName.substr(0, blank);
  Door.SysopLastName = Door.SysopName.substr(blank + 1);
}

using line_rules::WriteText;

constexpr DropLine kLines[] = {
    {1, NumberLine<&DoorRecord::UserRecord>},
    {2, {ReadUserName, WriteText<&DoorRecord::UserName>}},
    {3, TextLine<&DoorRecord::Password>},
    {4, Changing(NumberLine<&DoorRecord::SecurityLevel>)},
    {5, TrimmedTextLine<&DoorRecord::ExpertMode>},
    {6, FlagLine<&DoorRecord::AnsiMode>},
    {7, MinutesLine},
    {8, TextLine<&DoorRecord::HomePhone>},
    {9, TextLine<&DoorRecord::CityState>},
    {10, TextLine<&DoorRecord::BirthDate>},
    {11, NumberLine<&DoorRecord::NodeNumber>},
    {12, NumberLine<&DoorRecord::ComPort>},
    {13, {ReadBaudRate, WriteBaudRate}},
    {14, {ReadDteRate, WriteDteRate}},
    {15, TextLine<&DoorRecord::TriBbsLine15>},
    {16, FlagLine<&DoorRecord::ErrorCorrecting>},
    {17, TextLine<&DoorRecord::BbsNameDrop>},
    {18, {ReadSysopName, WriteText<&DoorRecord::SysopName>}},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

}  // namespace

void ReadTriBbs() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kTriBbsSys;
    TextFileReader file(Door.DropFilePath);
    EndWhenShort(file, ShortFileReport::Red);
    ReadLines(kLines, TakeLines(file, kLineCount, Trimming::AsWritten));
    Door.ScreenOn = -1;
    SetTimeOfCallNow();
    Door.TimesOn = 1;
    Door.LastDateCalled = "01-01-80";
    KeepForWriteBack(kLines);
  });
}

void WriteTriBbs() {
  Guarded(TrapGroup::Writers, [] { WriteDropFile(GivenBack(kLines)); });
}

}  // namespace gatepost
