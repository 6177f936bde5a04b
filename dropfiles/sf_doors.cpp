// SFDOORS.DAT: up to 32 lines with TRUE/FALSE flags and the time of call in seconds. The date
// and time of the call come from the clock.
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kLineCount = 32;

// A rate of 0 is how the board marks a local logon.
void ReadBaudRate(const std::string& line) {
  Door.BaudRate = line;
  if (NumericValue(line) == 0) MarkLocalCall();
}

std::string WriteBaudRate() {
  return Door.BaudRate == "LOCAL" ? "0" : Door.BaudRate;
}

void ReadAnsi(const std::string& line) {
  Door.AnsiText = line;
  if (IsTrueWord(line)) {
    Door.AnsiMode = -1;
    Door.ColorMode = -1;
  }
}

// Seconds after midnight; the text of the time of call follows them (32700 gives 9:5), while
// its minutes stay those of the clock.
void ReadTimeOfCallSeconds(const std::string& line) {
  Door.TimeOfCallSeconds = Number32(line);
  std::int32_t hours = Door.TimeOfCallSeconds / 3600;
  std::int32_t minutes = Door.TimeOfCallSeconds % 3600 / 60;
  Door.TimeOfCall = NumberText(hours) + ":" + NumberText(minutes);
}

void ReadErrorCorrection(const std::string& line) {
  if (IsTrueWord(line)) Door.ErrorCorrecting = 1;
}

std::string WriteErrorCorrection() {
  return Door.ErrorCorrecting == 1 ? "TRUE" : "FALSE";
}

std::string WriteZero() {
  return "0";
}

using line_rules::WriteNumber;
using line_rules::WriteText;

constexpr DropLine kLines[] = {
    {1, NumberLine<&DoorRecord::UserRecord>},
    {2, TextLine<&DoorRecord::UserName>},
    {3, TextLine<&DoorRecord::Password>},
    {4, TextLine<&DoorRecord::FirstName>},
    {5, {ReadBaudRate, WriteBaudRate}},
    {6, NumberLine<&DoorRecord::ComPort>},
    {7, MinutesLine},
    {8, NumberLine<&DoorRecord::SfDoorsLine8>},
    {9, TextLine<&DoorRecord::SfDoorsLine9>},
    {10, {ReadAnsi, WriteText<&DoorRecord::AnsiText>}},
    {11, Changing(NumberLine<&DoorRecord::SecurityLevel>)},
    {12, NumberLine<&DoorRecord::TotalUploads>},
    {13, NumberLine<&DoorRecord::TotalDownloads>},
    {14, NumberLine<&DoorRecord::PcbSysField61>},
    {15, {ReadTimeOfCallSeconds, WriteNumber<&DoorRecord::TimeOfCallSeconds>}},
    {16, NumberLine<&DoorRecord::SfDoorsLine16>},  // goes back as it came
    {17, TextLine<&DoorRecord::SfDoorsLine17>},
    {18, TextLine<&DoorRecord::SfDoorsLine18>},
    {19, TextLine<&DoorRecord::SfDoorsLine19>},
    {20, TextLine<&DoorRecord::SfDoorsLine20>},
    {21, {ReadErrorCorrection, WriteErrorCorrection}},
    {22, TextLine<&DoorRecord::SfDoorsLine22>},
    {23, TextLine<&DoorRecord::SfDoorsLine23>},
    {24, NumberLine<&DoorRecord::NodeNumber>},
    {25, NumberLine<&DoorRecord::SfDoorsLine25>},
    {26, NumberLine<&DoorRecord::FilesDownloadedToday>},
    {27, {nullptr, WriteZero}},  // read, not kept
    {28, NumberLine<&DoorRecord::DailyDownloadK>},
    {29, NumberLine<&DoorRecord::TotalKUploaded>},
    {30, NumberLine<&DoorRecord::TotalKDownloaded>},
    {31, TextLine<&DoorRecord::HomePhone>},
    {32, TextLine<&DoorRecord::CityState>},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

}  // namespace

void ReadSfDoors() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kSfDoorsDat;
    Door.ScreenOn = -1;
    Door.LastDateCalled = TodayDashed();
    SetTimeOfCallNow();
    Door.TimesOn = 1;
    TextFileReader file(Door.DropFilePath);
    ReadLines(kLines, TakeLines(file, kLineCount, Trimming::Trimmed));
    KeepForWriteBack(kLines);
  });
}

void WriteSfDoors() {
  Guarded(TrapGroup::Writers, [] { WriteDropFile(GivenBack(kLines)); });
}

}  // namespace gatepost
