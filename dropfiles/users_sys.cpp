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
#include "dropfiles/record_fields.h"
#include "dropfiles/users_sys_record.h"
#include "dropfiles/write_back.h"

namespace gatepost {

namespace {

using UsersSysBytes = decltype(DoorRecord::UsersSysRecord);
// The record length comes from the size of the door record's byte array, so the read, the write
// and the table check all share it.
constexpr std::size_t kUsersSysRecordLength = std::tuple_size_v<UsersSysBytes>;

// Days since 31 December 1899 the board's way: no leap day inside a year.
long DayNumber(const LocalTime& today) {
  static constexpr std::array<int, 12> kDaysBefore = {0,   31,  59,  90,  120, 151,
                                                      181, 212, 243, 273, 304, 334};
  // Clamping keeps a bad month from indexing outside the 12-entry table.
  int month = std::clamp(today.Month, 1, 12);
  // Years become days at 365.25 each, truncated. For 1900 the expression is 0, so 1 January 1900
  // gives 1. For 2000 it is 36525, so 1 January 2000 gives 36526.
  return (today.Year * 36525L - 69397500L) / 100 + today.Day + kDaysBefore[month - 1];
}

// The exit writes the record for a caller who goes on, or one the door logs off.
constexpr FieldUses kStaying = 1;
// WriteFields gets one of these two values at exit. The field at 132 lists only kLoggingOff among
// its write uses, so its date is written only at a log-off.
constexpr FieldUses kLoggingOff = 2;

bool LoggingOff() {
  return Door.HangUpOnExit == 1;
}

void WriteInDoorMark(MutableRecordBytes record, std::size_t offset) {
  // This byte is set to 1 on every write at exit and is never read.
  PutByte(record, offset, 1);
}

void WriteDayNumber(MutableRecordBytes record, std::size_t offset) {
  PutInt16(record, offset, DayNumber(TheClock().Now()));
}

void WriteTimeNow(MutableRecordBytes record, std::size_t offset) {
  LocalTime now = TheClock().Now();
  // There are six bytes: two-digit hour, colon, two-digit minute, then a blank. Nine past five in
  // the morning gives "05:09 ".
  PutText(record, offset, 6, TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + " ");
}

void ReadExpertMode(RecordBytes record, std::size_t offset) {
  // Only a byte of 1 reads as "Y"; 0, 2 or anything else reads as "N".
  Door.ExpertMode = GetByte(record, offset) == 1 ? "Y" : "N";
}

// The minutes the board counts as used: those it knew of, the sysop's changes and the extra
// minutes, and at a log-off the minutes of this call.
void WriteMinutesUsed(MutableRecordBytes record, std::size_t offset) {
  // Summing in long keeps the 16-bit parts from overflowing before ToInt16. For example, an
  // adjustment of -5, 30 known minutes and 10 extra minutes give 35, and a log-off after 20
  // minutes gives 55.
  long minutes = long{Door.TimeAdjust} + Door.UsersMinutesUsed + Door.ExtraMinutesUsed;
  if (LoggingOff()) minutes += Door.MinutesUsed;
  PutInt16(record, offset, ToInt16(static_cast<double>(minutes)));
}

using D = DoorRecord;

// Each entry pairs a byte offset in the record with how that field is read and written. Entries
// wrapped in ReadOnly are taken in at start-up but leave the record's bytes unchanged at exit.
constexpr RecordField kUsersSysFields[] = {
    {39, {1, nullptr, WriteInDoorMark}},
    {40, ReadOnly(TrimmedTextField<&D::UserName, 26>)},
    {66, ReadOnly(TrimmedTextField<&D::CityState, 25>)},
    {91, ReadOnly(TrimmedTextField<&D::Password, 13>)},
    {104, ReadOnly(TrimmedTextField<&D::WorkPhone, 14>)},
    {118, ReadOnly(TrimmedTextField<&D::HomePhone, 14>)},
    {132, {2, nullptr, WriteDayNumber}, kEveryUse, kLoggingOff},
    {134, {6, nullptr, WriteTimeNow}},
    {140, {1, ReadExpertMode}},
    {141, CharField<&D::DefaultProtocol>},
    {145, Int16Field<&D::SecurityLevel>},
    {147, ReadOnly(Int16Field<&D::TimesOn>)},
    {149, ByteField<&D::PageLength>},
    {150, Int16Field<&D::TotalUploads>},
    {152, Int16Field<&D::TotalDownloads>},
    {154, Int32Field<&D::UsersSysField154>},
    {158, ReadOnly(TrimmedTextField<&D::UserComment, 31>)},
    {220, ReadAndWrite(Int16Field<&D::UsersMinutesUsed>, {2, nullptr, WriteMinutesUsed})},
    {226, Int16Field<&D::UsersSysField226>},
    {228, Int32Field<&D::UsersSysField228>},
    {232, Int32Field<&D::UsersSysField232>},
    {236, ByteField<&D::UsersSysField236>},
    {250, Int32Field<&D::UsersSysField250>},
    {254, Int32Field<&D::MessagesLeft>},
};
// The table is checked against the record length when the program is compiled.
static_assert(IsFieldTable(kUsersSysFields, kUsersSysRecordLength));

}  // namespace

void ReadUsersSysRecord(const std::string& path) {
  std::string bytes = ReadWholeFile(path);
  // Writing back a record made up of zeros would hand the board a damaged file.
  if (bytes.size() < kUsersSysRecordLength) {
    RaiseError(kInputPastEnd, path + ": " + std::to_string(bytes.size()) +
                                  " bytes, less than one record of " +
                                  std::to_string(kUsersSysRecordLength));
  }
  // Only the first record is parsed. Any bytes after it are kept in UsersSysExtra and written back
  // unchanged.
  std::copy_n(bytes.begin(), kUsersSysRecordLength, Door.UsersSysRecord.begin());
  Door.UsersSysExtra = bytes.substr(kUsersSysRecordLength);
  ReadFields(kUsersSysFields, Door.UsersSysRecord, kEveryUse);
}

std::string UsersSysBytesAtExit() {
  // The work is done on a copy, so Door.UsersSysRecord changes only when SaveUsersSysRecord runs.
  UsersSysBytes record = Door.UsersSysRecord;
  WriteFields(kUsersSysFields, record, LoggingOff() ? kLoggingOff : kStaying);
  // The rebuilt record is followed by the bytes that came after it, so the result is never shorter
  // than one record.
  return std::string(record.begin(), record.end()) + Door.UsersSysExtra;
}

void SaveUsersSysRecord(const std::string& path, const std::string& bytes) {
  // The record keeps the first record's worth of the bytes just written, which UsersSysBytesAtExit
  // always supplies.
  std::copy_n(bytes.begin(), kUsersSysRecordLength, Door.UsersSysRecord.begin());
  ReplaceDropFile(path, bytes);
}

void ReadUsersSys() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kUsersSys;
    std::string pcbSysPath = PcboardSysBeside(Door.DropFilePath);
    // The write-back is prepared on the PCBOARD.SYS beside the drop file, which WriteUsersSys
    // later replaces.
    PrepareWriteBack(pcbSysPath);
    if (!LoadPcbSysRecord(pcbSysPath)) EndOnShortPcbSys("Error reading PCBOARD.SYS", 4);
    // The PCBOARD.SYS fields are taken before those of the users file and USERS.SYS, which are
    // read afterwards.
    TakePcbSysFields(false);
    // Boards of today write the two files without a PCBOARD.DAT or users file.
    if (PcboardDatPresent(pcbSysPath)) {
      ReadPcboardDat(pcbSysPath);
      ReadUsersFileRecord();
      TakeUsersFileFields(false);
    }
    // USERS.SYS is read last, so its fields overwrite any same fields taken from PCBOARD.SYS or
    // the users file.
    ReadUsersSysRecord(Door.DropFilePath);
  });
}

void WriteUsersSys() {
  Guarded(TrapGroup::Writers, [] {
    // This is taken before the PCBOARD.SYS record is made or updated, from the door record as the
    // call left it.
    const std::string usersSys = UsersSysBytesAtExit();
    std::string pcbSysPath = PcboardSysBeside(Door.DropFilePath);
    if (LoggingOff()) {
      MakeLoggedOffPcbSysRecord();
      SavePcbSysRecord(pcbSysPath);
      // The caller log is appended only when a call that is not local is logged off.
      if (Door.LocalMode == 0) AppendCallerLog();
    } else {
      UpdatePcbSysRecord(false);
      SavePcbSysRecord(pcbSysPath);
    }
    // USERS.SYS is replaced only after PCBOARD.SYS has been saved.
    SaveUsersSysRecord(Door.DropFilePath, usersSys);
  });
}

}  // namespace gatepost
