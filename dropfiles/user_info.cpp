// USERINFO.DAT: up to 19 lines a board writes beside a DOOR.SYS. The start-up reads that
// DOOR.SYS first; the values named here override it, and the DOOR.SYS written at exit carries
// them.
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/drop_file_kinds.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_rules.h"

namespace gatepost {

namespace {

constexpr std::size_t kLineCount = 19;

// The line is read already trimmed, so trimming again on the way out matters only for a value set
// during the call.
std::string WriteLastNewFilesScan() {
  return Trim(Door.LastNewFilesScan);
}

using line_rules::ReadText;
using line_rules::WriteText;

// There is one entry for each line from 1 to 19. The static_assert below holds the table to
// kLineCount entries.
constexpr DropLine kLines[] = {
    {1, TextLine<&DoorRecord::UserName>},
    {2, TextLine<&DoorRecord::BaudRate>},
    {3, TextLine<&DoorRecord::CallInfoLine27>},
    {4, TextLine<&DoorRecord::AnsiNgFlag>},
    {5, FlagLine<&DoorRecord::ErrorCorrecting, 1>},
    {6, TimeOfCallTextLine},
    {7, TextLine<&DoorRecord::CallInfoLine10>},
    {8, MinutesLine},
    {9, TextLine<&DoorRecord::UserInfoLine9>},
    {10, NumberLine<&DoorRecord::UsersSysField226>},
    {11, NumberLine<&DoorRecord::UserInfoLine11>},
    {12, TextLine<&DoorRecord::UserInfoLine12>},
    {13, NumberLine<&DoorRecord::UserInfoLine13>},
    {14, TextLine<&DoorRecord::CallInfoLine36>},
    {15, TextLine<&DoorRecord::SysopAlias>},
    {16, Changing(TextLine<&DoorRecord::UserInfoLine16>)},
    {17, NumberLine<&DoorRecord::UserInfoLine17>},
    {18, NumberLine<&DoorRecord::UserInfoLine18>},
    {19, {ReadText<&DoorRecord::LastNewFilesScan>, WriteLastNewFilesScan}},
};
static_assert(std::size(kLines) == kLineCount && IsLineTable(kLines));

}  // namespace

void ReadUserInfo() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kUserInfoDat;
    TextFileReader file(Door.DropFilePath);
    // Every line is trimmed. None is required, so a short file leaves the later lines empty.
    ReadLines(kLines, TakeLines(file, kLineCount, Trimming::Trimmed));
    KeepForWriteBack(kLines);
  });
}

void WriteUserInfo() {
  Guarded(TrapGroup::Writers, [] { WriteDropFile(GivenBack(kLines)); });
}

void WriteUserInfoAtExit() {
  if (Door.HangUpOnExit == 1) Door.UserInfoLine16 = "Y";
  // The file is replaced only when UserInfoWriteBack is 1.
  if (Door.UserInfoWriteBack == 1) WriteUserInfo();
}

}  // namespace gatepost
