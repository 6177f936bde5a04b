// DOOR.SYS: 52 lines, one value each; every line is kept in a field and written back from it.
#include <optional>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kLineCount = 52;
// The first DOOR.SYS standard had 31 lines and boards still write it: the later lines may be
// missing and then read as empty texts.
constexpr std::size_t kRequiredLines = 31;

void ReadBaudRate(const std::string& line) {
  Door.BaudRateText = line;
  Door.BaudRate = line;
}

void ReadDataBits(const std::string& line) {
  Door.DataBitsText = line;
  Door.DataBits = Number16(line);
}

void ReadLastDateCalled(const std::string& line) {
  Door.LastDateCalled = DashedDate(line);
}

void ReadGraphics(const std::string& line) {
  Door.GraphicsText = line;
  Door.ColorMode = line == "GR" ? -1 : 0;
}

// Some boards write the time of call on a 12-hour clock without saying which half of the day:
// a morning reading that lies in the future, or twelve hours or more back, is the afternoon.
void ReadTimeOfCall(const std::string& line) {
  SetTimeOfCall(line);
  const int hours = static_cast<int>(NumericValue(Left(line, 2)));
  if (hours < 1 || hours > 11) return;
  const LocalTime now = TheClock().Now();
  const int nowMinutes = now.Hour * 60 + now.Minute;
  const auto since = [nowMinutes](int minutes) { return (nowMinutes - minutes + 1440) % 1440; };
  const int afternoon = Door.TimeOfCallMinutes + 720;
  if (since(afternoon) >= since(Door.TimeOfCallMinutes)) return;
  Door.TimeOfCallMinutes = static_cast<std::int16_t>(afternoon);
  Door.TimeOfCall = TwoDigits(afternoon / 60) + ":" + TwoDigits(afternoon % 60);
}

// The seconds twin of line 19: the minutes left times 60, when the board wrote a number here.
std::string WriteSecondsLeft() {
  const std::string seconds = Trim(Door.SecondsLeftText);
  const std::size_t digit = seconds.find_first_not_of("+-");
  if (digit == std::string::npos || seconds[digit] < '0' || seconds[digit] > '9')
    return Door.SecondsLeftText;
  return NumberText(Door.MinutesRemaining * 60L);
}

std::string WriteConferenceFrom() {
  return TrimLeft(Door.ConferenceFrom);
}

using line_rules::WriteNumber;
using line_rules::WriteText;

constexpr DropLine kLines[] = {
    {1, TextLine<&DoorRecord::ComPortText>},
    {2, {ReadBaudRate, WriteText<&DoorRecord::BaudRateText>}},
    {3, {ReadDataBits, WriteNumber<&DoorRecord::DataBits>}},
    {4, NumberLine<&DoorRecord::NodeNumber>},
    {5, TextLine<&DoorRecord::DteRate>},
    {6, Changing(FlagLine<&DoorRecord::ScreenOn>)},
    {7, Changing(FlagLine<&DoorRecord::PrinterOn>)},
    {8, Changing(FlagLine<&DoorRecord::PageBell>)},
    {9, Changing(FlagLine<&DoorRecord::CallerAlarm>)},
    {10, TextLine<&DoorRecord::UserName>},
    {11, TextLine<&DoorRecord::CityState>},
    {12, TextLine<&DoorRecord::HomePhone>},
    {13, TextLine<&DoorRecord::WorkPhone>},
    {14, TextLine<&DoorRecord::Password>},
    {15, Changing(NumberLine<&DoorRecord::SecurityLevel>)},
    {16, NumberLine<&DoorRecord::TimesOn>},
    {17, {ReadLastDateCalled, WriteText<&DoorRecord::LastDateCalled>}},
    {18, Changing({line_rules::ReadText<&DoorRecord::SecondsLeftText>, WriteSecondsLeft})},
    {19, MinutesLine},
    {20, {ReadGraphics, WriteText<&DoorRecord::GraphicsText>}},
    {21, NumberLine<&DoorRecord::PageLength>},
    {22, TextLine<&DoorRecord::ExpertMode>},
    {23, TextLine<&DoorRecord::ConferencesRegistered>},
    {24, {line_rules::ReadText<&DoorRecord::ConferenceFrom>, WriteConferenceFrom}},
    {25, TextLine<&DoorRecord::ExpirationDate>},
    {26, NumberLine<&DoorRecord::UserRecord>},
    {27, TextLine<&DoorRecord::DefaultProtocol>},
    {28, NumberLine<&DoorRecord::TotalUploads>},
    {29, NumberLine<&DoorRecord::TotalDownloads>},
    {30, NumberLine<&DoorRecord::DailyDownloadK>},
    {31, NumberLine<&DoorRecord::MaxDailyDownloadK>},
    {32, TextLine<&DoorRecord::BirthDate>},
    {33, TextLine<&DoorRecord::MainPath>},
    {34, TextLine<&DoorRecord::GenPath>},
    {35, TextLine<&DoorRecord::SysopNameDrop>},
    {36, TextLine<&DoorRecord::SysopAlias>},
    {37, TextLine<&DoorRecord::EventTime>},
    {38, FlagLine<&DoorRecord::ErrorCorrecting, 1>},
    {39, TextLine<&DoorRecord::AnsiNgFlag>},
    {40, TextLine<&DoorRecord::RecordLockingText>},
    {41, NumberLine<&DoorRecord::DefaultColor>},
    {42, NumberLine<&DoorRecord::TimeCredits>},
    {43, TextLine<&DoorRecord::LastNewFilesScan>},
    {44, {ReadTimeOfCall, WriteText<&DoorRecord::TimeOfCall>}},
    {45, TextLine<&DoorRecord::TimeOfLastCall>},
    {46, NumberLine<&DoorRecord::MaxDailyFiles>},
    {47, NumberLine<&DoorRecord::FilesDownloadedToday>},
    {48, NumberLine<&DoorRecord::TotalKUploaded>},
    {49, NumberLine<&DoorRecord::TotalKDownloaded>},
    {50, TextLine<&DoorRecord::UserComment>},
    {51, NumberLine<&DoorRecord::DoorsOpened>},
    {52, NumberLine<&DoorRecord::MessagesLeft>},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

// Line 1 names the caller's port ("COM1:", "COM1", "com7:"); COM0: and any text that names no
// port is how a board marks a local logon.
void ApplyPortRule() {
  const std::optional<std::int16_t> port = PortNamed(Door.ComPortText, true);
  Door.ComPort = port.value_or(0);
  if (Door.ComPort <= 0) {
    Door.ComPort = 0;
    MarkLocalCall();
  }
}

}  // namespace

void ReadDoorSys() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kDoorSys;
    TextFileReader file(Door.DropFilePath);
    EndWhenShort(file, ShortFileReport::Plain);
    ReadLines(kLines, TakeLines(file, kLineCount, Trimming::Trimmed, kRequiredLines));
    ApplyPortRule();
    KeepForWriteBack(kLines);
  });
}

void WriteDoorSys() {
  Guarded(TrapGroup::Writers, [] { WriteDropFile(GivenBack(kLines)); });
}

}  // namespace gatepost
