// DORINFOx.DEF: 13 short lines; the x in the file name is the node.
#include <algorithm>
#include <optional>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kLineCount = 13;

std::string WriteBbsName() {
  return Trim(Door.BbsNameDrop);
}

std::string WriteComPort() {
  return Door.LocalMode == 1 ? "COM0" : Door.ComPortText;
}

// "2400 BAUD,N,8,1": the rate is what stands before the first blank; a line of a bare rate
// ("57600") is that rate.
void ReadBaudLine(const std::string& line) {
  Door.BaudLine = line;
  const std::string rate = FirstWordOf(line);
  if (!rate.empty()) Door.BaudRate = rate;
}

void ReadGraphics(const std::string& line) {
  Door.GraphicsText = line;
  Door.ColorMode = TrimLeft(line) == "0" ? 0 : -1;
}

std::string WriteSecurityLevel() {
  return BlankedNumberText(Door.SecurityLevel);
}

std::string WriteMinutesRemaining() {
  return BlankedNumberText(Door.MinutesRemaining);
}

using line_rules::ReadNumber;
using line_rules::ReadText;
using line_rules::WriteText;

constexpr DropLine kLines[] = {
    {1, {ReadText<&DoorRecord::BbsNameDrop>, WriteBbsName}},
    {2, TextLine<&DoorRecord::SysopFirstNameDrop>},
    {3, TextLine<&DoorRecord::SysopLastNameDrop>},
    {4, {ReadText<&DoorRecord::ComPortText>, WriteComPort}},
    {5, {ReadBaudLine, WriteText<&DoorRecord::BaudLine>}},
    {6, TextLine<&DoorRecord::RecordLockingText>},
    {7, TextLine<&DoorRecord::FirstName>},
    {8, TextLine<&DoorRecord::LastName>},
    {9, TextLine<&DoorRecord::CityState>},
    {10, {ReadGraphics, WriteText<&DoorRecord::GraphicsText>}},
    {11, Changing({ReadNumber<&DoorRecord::SecurityLevel>, WriteSecurityLevel})},
    {12, Changing({line_rules::ReadMinutesLeft, WriteMinutesRemaining})},
    {13, TextLine<&DoorRecord::DorInfoLine13>},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

// COM0 (or no port at all) marks a local logon; COM1 and up name the port; any other text
// leaves port 1.
void ApplyPortRule() {
  const std::optional<std::int16_t> port = PortNamed(Door.ComPortText, true);
  Door.ComPort = port.value_or(1);
  if (Door.ComPort <= 0) {
    Door.ComPort = 0;
    MarkLocalCall();
  }
}

// The 8th of the path's last 12 characters: the 1 of ...\DORINFO1.DEF.
std::int16_t NodeFromFileName() {
  std::int16_t node = Number16(Mid(Right(Door.DropFilePath, 12), 8, 1));
  return std::max<std::int16_t>(node, 1);
}

}  // namespace

void ReadDorInfo() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kDorInfoDef;
    TextFileReader file(Door.DropFilePath);
    EndWhenShort(file, ShortFileReport::RedWithoutPause);
    ReadLines(kLines, TakeLines(file, kLineCount, Trimming::AsWritten));
    ApplyPortRule();
    Door.UserName = JoinedName(Door.FirstName, Door.LastName);
    Door.NodeNumber = NodeFromFileName();
    Door.ScreenOn = -1;
    Door.DteRate = Door.BaudRate;
    SetTimeOfCallNow();
    Door.TimesOn = 1;
    Door.LastDateCalled = "01-01-80";
    KeepForWriteBack(kLines);
  });
}

void WriteDorInfo() {
  Guarded(TrapGroup::Writers, [] { WriteDropFile(GivenBack(kLines)); });
}

}  // namespace gatepost
