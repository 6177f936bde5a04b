// Kind 2: USERS.SYS, read after the PCBOARD.SYS of the same folder, PCBOARD.DAT and the
// caller's users-file record.
#include <algorithm>
#include <array>
#include <tuple>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "dropfiles/binary_record.h"
#include "dropfiles/pcboard_record.h"
#include "dropfiles/pcboard_users_file.h"
#include "dropfiles/write_back.h"

namespace gatepost {

namespace {

using UsersSysBytes = decltype(DoorRecord::UsersSysRecord);
constexpr std::size_t kUsersSysRecordLength = std::tuple_size_v<UsersSysBytes>;

void LoadUsersSysRecord() {
  std::string bytes = ReadWholeFile(Door.DropFilePath);
  // Writing back a record made up of zeros would hand the board a damaged file.
  if (bytes.size() < kUsersSysRecordLength) {
    RaiseError(kInputPastEnd, Door.DropFilePath + ": " + std::to_string(bytes.size()) +
                                  " bytes, less than one record of " +
                                  std::to_string(kUsersSysRecordLength));
  }
  std::copy_n(bytes.begin(), kUsersSysRecordLength, Door.UsersSysRecord.begin());
  Door.UsersSysExtra = bytes.substr(kUsersSysRecordLength);
}

void TakeUsersSysFields() {
  const auto& record = Door.UsersSysRecord;
  Door.UserName = Trim(GetText(record, 40, 26));
  Door.CityState = Trim(GetText(record, 66, 25));
  Door.Password = Trim(GetText(record, 91, 13));
  Door.WorkPhone = Trim(GetText(record, 104, 14));
  Door.HomePhone = Trim(GetText(record, 118, 14));
  Door.ExpertMode = GetByte(record, 140) == 1 ? "Y" : "N";
  Door.DefaultProtocol = GetChar(record, 141);
  Door.SecurityLevel = GetInt16(record, 145);
  Door.TimesOn = GetInt16(record, 147);
  Door.PageLength = static_cast<std::int16_t>(GetByte(record, 149));
  Door.TotalUploads = GetInt16(record, 150);
  Door.TotalDownloads = GetInt16(record, 152);
  Door.UsersSysField154 = GetInt32(record, 154);
  Door.UserComment = Trim(GetText(record, 158, 31));
  Door.UsersMinutesUsed = GetInt16(record, 220);
  Door.UsersSysField226 = GetInt16(record, 226);
  Door.UsersSysField228 = GetInt32(record, 228);
  Door.UsersSysField232 = GetInt32(record, 232);
  Door.UsersSysField236 = static_cast<std::int16_t>(GetByte(record, 236));
  Door.UsersSysField250 = static_cast<std::int16_t>(GetInt32(record, 250));
  Door.MessagesLeft = static_cast<std::int16_t>(GetInt32(record, 254));
}

// Days since 31 December 1899 the board's way: no leap day inside a year.
long DayNumber(const LocalTime& today) {
  static constexpr std::array<int, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                                      181, 212, 243, 273, 304, 334};
  int month = std::clamp(today.Month, 1, 12);
  return (today.Year * 36525L - 69397500L) / 100 + today.Day + kDaysBefore[month - 1];
}

// The record as the exit leaves it; built before any file is touched, so that a failure here
// leaves every file as the board wrote it.
UsersSysBytes UpdatedUsersSysRecord(bool loggingOff) {
  UsersSysBytes record = Door.UsersSysRecord;
  long minutes = long{Door.TimeAdjust} + Door.UsersMinutesUsed + Door.ExtraMinutesUsed;
  if (loggingOff) minutes += Door.MinutesUsed;
  LocalTime now = TheClock().Now();
  PutByte(record, 39, 1);
  if (loggingOff) PutInt16(record, 132, DayNumber(now));
  PutText(record, 134, 6, TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + " ");
  PutChar(record, 141, Door.DefaultProtocol);
  PutInt16(record, 145, Door.SecurityLevel);
  PutByte(record, 149, Door.PageLength);
  PutInt16(record, 150, Door.TotalUploads);
  PutInt16(record, 152, Door.TotalDownloads);
  PutInt32(record, 154, Door.UsersSysField154);
  PutInt16(record, 220, ToInt16(static_cast<double>(minutes)));
  PutInt16(record, 226, Door.UsersSysField226);
  PutInt32(record, 228, Door.UsersSysField228);
  PutInt32(record, 232, Door.UsersSysField232);
  PutByte(record, 236, Door.UsersSysField236);
  PutInt32(record, 250, Door.UsersSysField250);
  PutInt32(record, 254, Door.MessagesLeft);
  return record;
}

}  // namespace

void ReadUsersSys() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kUsersSys;
    std::string pcbSysPath = PcboardSysBeside(Door.DropFilePath);
    if (!LoadPcbSysRecord(pcbSysPath)) EndOnShortPcbSys("Error reading PCBOARD.SYS", 4);
    TakePcbSysFields(false);
    ReadPcboardDat(pcbSysPath);
    ReadUsersFileRecord();
    TakeUsersFileFields(false);
    LoadUsersSysRecord();
    TakeUsersSysFields();
  });
}

void WriteUsersSys() {
  Guarded(TrapGroup::Writers, [] {
    bool loggingOff = Door.HangUpOnExit == 1;
    UsersSysBytes usersSys = UpdatedUsersSysRecord(loggingOff);
    std::string pcbSysPath = PcboardSysBeside(Door.DropFilePath);
    if (loggingOff) {
      MakeLoggedOffPcbSysRecord();
      SavePcbSysRecord(pcbSysPath);
      if (Door.LocalMode == 0) AppendCallerLog();
    } else {
      UpdatePcbSysRecord(false);
      SavePcbSysRecord(pcbSysPath);
    }
    Door.UsersSysRecord = usersSys;
    ReplaceDropFile(Door.DropFilePath,
                    std::string(usersSys.begin(), usersSys.end()) + Door.UsersSysExtra);
  });
}

}  // namespace gatepost
