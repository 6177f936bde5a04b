#include "dropfiles/pcboard_record.h"

#include <algorithm>

#include <gatepost/delay.h>
#include <gatepost/door_record.h>
#include <gatepost/exit_code.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/lowlevel/local_console.h"
#include "dropfiles/binary_record.h"
#include "dropfiles/write_back.h"

namespace gatepost {

bool LoadPcbSysRecord(const std::string& path) {
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const RuntimeError& error) {
    if (error.Number != kFileNotFound) throw;
    return false;
  }
  if (bytes.size() < kPcbSysRecordLength) return false;
  std::copy_n(bytes.begin(), kPcbSysRecordLength, Door.PcbSysRecord.begin());
  Door.PcbSysExtra = bytes.substr(kPcbSysRecordLength);
  return true;
}

void EndOnShortPcbSys(const std::string& message, int pauseSeconds) {
  Console().Bell();
  Console().WriteText(message);
  Console().NewLine();
  PauseForLocalKey(pauseSeconds);
  EndProgram();
}

void TakePcbSysFields(bool pcboardSysKind) {
  const auto& record = Door.PcbSysRecord;
  Door.BaudRate = UpperCase(Trim(GetText(record, 18, 5)));
  Door.DteRate = Trim(GetText(record, 13, 5));
  if (Door.BaudRate.empty()) EndProgram();

  Door.ScreenOn = GetFlag(record, 0);
  Door.PrinterOn = GetFlag(record, 2);
  Door.PageBell = GetFlag(record, 4);
  Door.CallerAlarm = GetFlag(record, 6);
  Door.SysopNextFlag = Trim(GetText(record, 8, 1));
  Door.ErrorCorrecting = GetFlag(record, 9) == -1 ? 1 : 0;
  bool color = GetChar(record, 11) == "Y";
  Door.GraphicsText = std::string(1, color ? 'Y' : 'N');
  Door.ColorMode = color ? -1 : 0;
  Door.PcbSysByte12 = GetChar(record, 12);
  Door.UserRecord = GetInt16(record, 23);
  Door.FirstName = Trim(GetText(record, 25, 15));
  if (pcboardSysKind) Door.Password = Trim(GetText(record, 40, 12));
  Door.TimeOfCallMinutes = GetInt16(record, 52);
  if (pcboardSysKind) Door.MinutesUsed = GetInt16(record, 54);
  Door.TimeOfCall = GetText(record, 56, 5);
  Door.PcbSysField61 = GetInt16(record, 61);
  Door.PcbSysKbytes = GetInt16(record, 63) * 1024;
  Door.ConferenceFrom = GetChar(record, 65);
  if (pcboardSysKind) {
    Door.PcbSysField80 = GetText(record, 80, 4);
    Door.UserName = Trim(GetText(record, 84, 25));
  }
  Door.MinutesLeft = GetInt16(record, 109);
  Door.NodeNumber = static_cast<std::int16_t>(GetByte(record, 111));
  Door.ComPort = ToInt16(NumericValue(GetChar(record, 125)));
}

namespace {

void PutFlags(MutableRecordBytes record) {
  PutFlag(record, 0, Door.ScreenOn);
  PutFlag(record, 2, Door.PrinterOn);
  PutFlag(record, 4, Door.PageBell);
  PutFlag(record, 6, Door.CallerAlarm);
  PutChar(record, 8, Door.SysopNextFlag);
}

}  // namespace

void UpdatePcbSysRecord(bool pcboardSysKind) {
  auto& record = Door.PcbSysRecord;
  PutFlags(record);
  PutChar(record, 11, Door.GraphicsText);
  PutChar(record, 12, Door.PcbSysByte12);
  PutInt16(record, 54, Door.MinutesUsed);
  PutInt16(record, 63, Door.PcbSysKbytes / 1024);
  if (pcboardSysKind) PutText(record, 80, 4, Trim(Door.PcbSysField80));
  PutInt16(record, 109, Door.MinutesRemaining);
}

void MakeLoggedOffPcbSysRecord() {
  auto& record = Door.PcbSysRecord;
  record.fill(' ');
  PutFlags(record);
}

void SavePcbSysRecord(const std::string& path) {
  std::string bytes(Door.PcbSysRecord.begin(), Door.PcbSysRecord.end());
  ReplaceDropFile(path, bytes + Door.PcbSysExtra);
}

std::string PcboardSysBeside(const std::string& usersSysPath) {
  std::size_t keep = usersSysPath.size() >= 9 ? usersSysPath.size() - 9 : 0;
  return usersSysPath.substr(0, keep) + "PCBOARD.SYS";
}

}  // namespace gatepost
