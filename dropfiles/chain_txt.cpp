// CHAIN.TXT: up to 30 lines with the times in seconds. The door never writes it back.
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kLineCount = 30;

std::int16_t MinutesOfSeconds(const std::string& line) {
  return NearestInt16(Number32(line) / 60);
}

void ReadColor(const std::string& line) {
  if (line.find('1') != std::string::npos) Door.ColorMode = -1;
}

void ReadMinutesLeft(const std::string& line) {
  Door.MinutesLeft = MinutesOfSeconds(line);
}

// A rate line holding KB anywhere ("LOCAL KB" and the like) is a local logon.
void ReadBaudLine(const std::string& line) {
  Door.BaudLine = line;
  Door.BaudRate = line.find("KB") != std::string::npos ? "LOCAL" : Trim(line);
}

void ReadMinutesUsed(const std::string& line) {
  Door.MinutesUsed = MinutesOfSeconds(line);
}

using line_rules::ReadNumber;
using line_rules::ReadText;
using line_rules::ReadTrimmedText;

constexpr DropLine kLines[] = {
    {1, {ReadNumber<&DoorRecord::UserRecord>}},
    {2, {ReadText<&DoorRecord::SysopAlias>}},
    {3, {ReadTrimmedText<&DoorRecord::UserName>}},
    {4, UnusedLine},
    {5, UnusedLine},
    {6, UnusedLine},
    {7, UnusedLine},
    {8, {ReadTrimmedText<&DoorRecord::LastDateCalled>}},
    {9, UnusedLine},
    {10, {ReadNumber<&DoorRecord::PageLength>}},
    {11, {ReadNumber<&DoorRecord::SecurityLevel>}},
    {12, UnusedLine},
    {13, UnusedLine},
    {14, {ReadColor}},
    {15, UnusedLine},  // the local marker: IsLocalCall
    {16, {ReadMinutesLeft}},
    {17, UnusedLine},
    {18, UnusedLine},
    {19, UnusedLine},
    {20, {ReadBaudLine}},
    {21, {ReadNumber<&DoorRecord::ComPort>}},
    {22, {ReadText<&DoorRecord::BbsNameDrop>}},
    {23, UnusedLine},
    {24, {ReadNumber<&DoorRecord::TimeOfCallSeconds>}},
    {25, {ReadMinutesUsed}},
    {26, {ReadNumber<&DoorRecord::TotalKUploaded>}},
    {27, {ReadNumber<&DoorRecord::TotalUploads>}},
    {28, {ReadNumber<&DoorRecord::TotalKDownloaded>}},
    {29, {ReadNumber<&DoorRecord::TotalDownloads>}},
    {30, {ReadText<&DoorRecord::DataBitsText>}},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

// Line 15 is 1 for a remote call and 0 for a local one; boards running a timed event as a
// local call still put a rate on line 20.
bool IsLocalCall(const std::vector<std::string>& lines) {
  return Trim(lines[14]) == "0";
}

}  // namespace

void ReadChainTxt() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kChainTxt;
    TextFileReader file(Door.DropFilePath);
    const std::vector<std::string> lines = TakeLines(file, kLineCount, Trimming::AsWritten);
    ReadLines(kLines, lines);
    if (IsLocalCall(lines)) MarkLocalCall();
    Door.ScreenOn = -1;
    Door.NodeNumber = 1;
  });
}

}  // namespace gatepost
