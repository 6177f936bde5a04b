// CALLINFO.BBS: up to 36 lines; the connect rate is a one-digit code.
#include <algorithm>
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

// The static_assert holds kLines to this count, and ReadCallInfo takes this many lines from the
// file.
constexpr std::size_t kLineCount = 36;

struct RateCode {
  std::string_view Code;
  std::string_view Rate;
};

constexpr std::array<RateCode, 6> kRateCodes = {{
    {"0", "2400"},
    {"1", "300"},
    {"2", "1200"},
    {"3", "9600"},
    {"4", "19200"},
    {"5", "LOCAL"},
}};

// A code outside the table is kept as the rate text itself, and so goes back as it came.
void ReadRateCode(const std::string& line) {
  // The raw line is kept unless it equals a code exactly: "3" reads as "9600", and WriteRateCode
  // turns "9600" back into "3".
  Door.BaudRate = line;
  for (const RateCode& rate : kRateCodes) {
    if (line == rate.Code) Door.BaudRate = rate.Rate;
  }
}

std::string WriteRateCode() {
  for (const RateCode& rate : kRateCodes) {
    if (Door.BaudRate == rate.Rate) return std::string(rate.Code);
  }
  return Door.BaudRate;
}

void ReadGraphics(const std::string& line) {
  Door.GraphicsText = line;
  // ColorMode is -1 only for "COLOR" once blanks are trimmed; GraphicsText keeps the line as read
  // for the write-back.
  Door.ColorMode = Trim(line) == "COLOR" ? -1 : 0;
}

void ReadLastDateCalled(const std::string& line) {
  Door.LastDateCalledText = line;
  // The first eight characters with slashes turned to dashes, so "ab/cd/ef" becomes "ab-cd-ef";
  // the whole line stays in LastDateCalledText for the write-back.
  Door.LastDateCalled = Left(line, 8);
  std::replace(Door.LastDateCalled.begin(), Door.LastDateCalled.end(), '/', '-');
}

void ReadLocalMarker(const std::string& line) {
  Door.CallInfoLine28 = line;
  // The match ignores case and surrounding blanks; any other text leaves the call as it was.
  if (UpperCase(Trim(line)) == "LOCAL") MarkLocalCall();
}

// The port as "COM1", "COM1:" or a bare "1"; COM0, 0 and any text that names no port make
// the call local.
void ReadComPort(const std::string& line) {
  Door.ComPortText = line;
  // A line PortNamed does not resolve gives 0, and 0 or a negative port is stored as 0 before the
  // call is marked local.
  Door.ComPort = PortNamed(line, true).value_or(0);
  if (Door.ComPort <= 0) {
    Door.ComPort = 0;
    MarkLocalCall();
  }
}

void ReadErrorCorrection(const std::string& line) {
  Door.CallInfoLine33 = line;
  // Any line containing "MNP" sets the flag; a line without it leaves ErrorCorrecting as it
  // already was.
  if (line.find("MNP") != std::string::npos) Door.ErrorCorrecting = -1;
}

void ReadNodeNumber(const std::string& line) {
  // A number below 1 becomes node 1.
  Door.NodeNumber = std::max<std::int16_t>(Number16(line), 1);
}

using line_rules::WriteNumber;
using line_rules::WriteText;

// Each entry ties a 1-based line number to the reader and writer of that line, and the same table
// serves the read, KeepForWriteBack and the write-back through GivenBack, so a change to one entry
// changes all three.
constexpr DropLine kLines[] = {
    {1, TextLine<&DoorRecord::UserName>},
    {2, {ReadRateCode, WriteRateCode}},
    {3, TextLine<&DoorRecord::CityState>},
    {4, Changing(NumberLine<&DoorRecord::SecurityLevel>)},
    {5, MinutesLine},
    {6, {ReadGraphics, WriteText<&DoorRecord::GraphicsText>}},
    {7, TextLine<&DoorRecord::Password>},
    {8, NumberLine<&DoorRecord::UserRecord>},
    {9, Changing(NumberLine<&DoorRecord::MinutesUsed>)},
    {10, TextLine<&DoorRecord::CallInfoLine10>},
    {11, TimeOfCallTextLine},
    {12, TextLine<&DoorRecord::ConferencesRegistered>},
    {13, NumberLine<&DoorRecord::FilesDownloadedToday>},
    {14, NumberLine<&DoorRecord::MaxDailyDownloadK>},
    {15, NumberLine<&DoorRecord::DailyDownloadK>},
    {16, NumberLine<&DoorRecord::CallInfoLine16>},
    {17, TextLine<&DoorRecord::HomePhone>},
    {18, {ReadLastDateCalled, WriteText<&DoorRecord::LastDateCalledText>}},
    {19, TextLine<&DoorRecord::ExpertMode>},
    {20, TextLine<&DoorRecord::DefaultProtocol>},
    {21, TextLine<&DoorRecord::LastNewFilesScan>},
    {22, NumberLine<&DoorRecord::TimesOn>},
    {23, NumberLine<&DoorRecord::PageLength>},
    {24, TextLine<&DoorRecord::CallInfoLine24>},
    {25, NumberLine<&DoorRecord::TotalUploads>},
    {26, NumberLine<&DoorRecord::TotalDownloads>},
    {27, TextLine<&DoorRecord::CallInfoLine27>},
    {28, {ReadLocalMarker, WriteText<&DoorRecord::CallInfoLine28>}},
    {29, {ReadComPort, WriteText<&DoorRecord::ComPortText>}},
    {30, TextLine<&DoorRecord::BirthDate>},
    {31, WhenGiven(TextLine<&DoorRecord::DteRate>)},
    {32, WhenGiven(TextLine<&DoorRecord::CallInfoLine32>)},
    {33, WhenGiven({ReadErrorCorrection, WriteText<&DoorRecord::CallInfoLine33>})},
    {34, WhenGiven(TextLine<&DoorRecord::CallInfoLine34>)},
    {35, WhenGiven({ReadNodeNumber, WriteNumber<&DoorRecord::NodeNumber>})},
    {36, WhenGiven(TextLine<&DoorRecord::CallInfoLine36>)},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

}  // namespace

void ReadCallInfo() {
  // The read runs inside the Readers trap group.
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kCallInfoBbs;
    TextFileReader file(Door.DropFilePath);
    EndWhenShort(file, ShortFileReport::Red);
    Door.NodeNumber = 1;  // unless the optional line 35 names one
    ReadLines(kLines, TakeLines(file, kLineCount, Trimming::AsWritten));
    Door.ScreenOn = -1;
    // Called after the table's readers have filled Door, with the same table WriteCallInfo later
    // hands to GivenBack.
    KeepForWriteBack(kLines);
  });
}

void WriteCallInfo() {
  // Rebuilds the lines from Door through each entry's writer and writes the file, inside the
  // Writers trap group.
  Guarded(TrapGroup::Writers, [] { WriteDropFile(GivenBack(kLines)); });
}

}  // namespace gatepost
