// DOOR.SYS: 52 lines, one value each; every line is kept in a field and written back from it.
#include <array>
#include <string_view>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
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
    {6, FlagLine<&DoorRecord::ScreenOn>},
    {7, FlagLine<&DoorRecord::PrinterOn>},
    {8, FlagLine<&DoorRecord::PageBell>},
    {9, FlagLine<&DoorRecord::CallerAlarm>},
    {10, TextLine<&DoorRecord::UserName>},
    {11, TextLine<&DoorRecord::CityState>},
    {12, TextLine<&DoorRecord::HomePhone>},
    {13, TextLine<&DoorRecord::WorkPhone>},
    {14, TextLine<&DoorRecord::Password>},
    {15, NumberLine<&DoorRecord::SecurityLevel>},
    {16, NumberLine<&DoorRecord::TimesOn>},
    {17, {ReadLastDateCalled, WriteText<&DoorRecord::LastDateCalled>}},
    {18, TextLine<&DoorRecord::SecondsLeftText>},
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
    {44, {SetTimeOfCall, WriteText<&DoorRecord::TimeOfCall>}},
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

// COM1: to COM4:, exactly, name the caller's port; any other text (COM0: and the like) is how
// a board marks a local logon.
void ApplyPortRule() {
  constexpr std::array<std::string_view, 4> kPorts = {"COM1:", "COM2:", "COM3:", "COM4:"};
  for (std::size_t i = 0; i < kPorts.size(); ++i) {
    if (Door.ComPortText == kPorts[i]) {
      Door.ComPort = static_cast<std::int16_t>(i + 1);
      return;
    }
  }
  Door.ComPort = 0;
  Door.BaudRate = "LOCAL";
}

}  // namespace

void ReadDoorSys() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kDoorSys;
    TextFileReader file(Door.DropFilePath);
    EndWhenShort(file, ShortFileReport::Plain);
    ReadLines(kLines, TakeLines(file, kLineCount, Trimming::Trimmed, kRequiredLines));
    ApplyPortRule();
  });
}

void WriteDoorSys() {
  Guarded(TrapGroup::Writers, [] { WriteDropFile(WrittenLines(kLines)); });
}

}  // namespace gatepost
