/*
 * Loads the 128-byte PCBOARD.SYS record and any bytes after it into the door record, then decodes
 * and re-encodes it through the field table kPcbSysFields, where each field's use bits pick which
 * kind reads it and whether the log-off writes it. The expected order is LoadPcbSysRecord,
 * TakePcbSysFields, then TakeSecondsInMinuteFields on boards without PCBOARD.DAT, and at exit
 * UpdatePcbSysRecord or MakeLoggedOffPcbSysRecord followed by SavePcbSysRecord.
 * secondsInMinuteFields is the state they share: cleared by the load, set by the seconds check,
 * and read by the update.
 */
#include "dropfiles/pcboard_record.h"

#include <algorithm>

#include <gatepost/delay.h>
#include <gatepost/door_record.h>
#include <gatepost/exit_code.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/lowlevel/local_console.h"
#include "door/unseen_failure.h"
#include "dropfiles/binary_record.h"
#include "dropfiles/record_fields.h"
#include "dropfiles/write_back.h"

namespace gatepost {

namespace {

// These match the table's entries at 54 and 109; UpdatePcbSysRecord overwrites the minutes that
// WriteFields put there.
constexpr std::size_t kMinutesUsedOffset = 54;
constexpr std::size_t kMinutesLeftOffset = 109;
constexpr int kMinutesInADay = 1440;

// Cleared at each load, so a later update writes seconds back only when this run's record held
// them.
bool secondsInMinuteFields = false;

// Keeps a seconds value inside int16, e.g. 600 minutes remaining is 36000 seconds, which is
// written as 32767.
std::int16_t Clamped16(long value) {
  return static_cast<std::int16_t>(std::clamp<long>(value, -32768, 32767));
}

}  // namespace

bool LoadPcbSysRecord(const std::string& path) {
  secondsInMinuteFields = false;
  std::string bytes;
  try {
    bytes = ReadWholeFile(path);
  } catch (const RuntimeError& error) {
    // Only a missing file counts as absent; any other read error propagates to the caller.
    if (error.Number != kFileNotFound) throw;
    return false;
  }
  // A short file leaves Door.PcbSysRecord as it was.
  if (bytes.size() < kPcbSysRecordLength) return false;
  std::copy_n(bytes.begin(), kPcbSysRecordLength, Door.PcbSysRecord.begin());
  // Kept so SavePcbSysRecord writes these bytes back after the record unchanged.
  Door.PcbSysExtra = bytes.substr(kPcbSysRecordLength);
  return true;
}

void EndOnShortPcbSys(const std::string& message, int pauseSeconds) {
  ReportUnseenFailure(kInputPastEnd, message);
  Console().Bell();
  Console().WriteText(message);
  Console().NewLine();
  PauseForLocalKey(pauseSeconds);
  EndProgram();
}

namespace {

// Who reads and writes a field: the PCBOARD.SYS kind, the USERS.SYS kind (which reads this file
// beside its own), and the log-off, which blanks the record but for the sysop's flags.
constexpr FieldUses kPcboardSysKind = 1;
constexpr FieldUses kUsersSysKind = 2;
constexpr FieldUses kLoggedOff = 4;
// kLoggedOff is not in kBothKinds, so the log-off writes only fields whose WriteFor is kEveryUse:
// the flags at offsets 0 to 8.
constexpr FieldUses kBothKinds = kPcboardSysKind | kUsersSysKind;

FieldUses KindUse(bool pcboardSysKind) {
  return pcboardSysKind ? kPcboardSysKind : kUsersSysKind;
}

void ReadErrorCorrecting(RecordBytes record, std::size_t offset) {
  // The record's -1 for yes becomes 1; any other value becomes 0.
  Door.ErrorCorrecting = GetFlag(record, offset) == -1 ? 1 : 0;
}

void ReadGraphics(RecordBytes record, std::size_t offset) {
  // Anything but "Y" counts as no colour, and the field goes back from GraphicsText as "Y" or "N".
  bool color = GetChar(record, offset) == "Y";
  Door.GraphicsText = std::string(1, color ? 'Y' : 'N');
  Door.ColorMode = color ? -1 : 0;
}

void ReadBaudRate(RecordBytes record, std::size_t offset) {
  Door.BaudRate = UpperCase(Trim(GetText(record, offset, 5)));
}

void ReadKbytes(RecordBytes record, std::size_t offset) {
  // Stored in kilobytes and held in bytes: 20 reads as 20480, and the write divides by 1024,
  // dropping any remainder.
  Door.PcbSysKbytes = GetInt16(record, offset) * 1024;
}

void WriteKbytes(MutableRecordBytes record, std::size_t offset) {
  PutInt16(record, offset, Door.PcbSysKbytes / 1024);
}

void WriteTrimmedField80(MutableRecordBytes record, std::size_t offset) {
  // Blanks are trimmed before PutText pads or cuts the value to four characters.
  PutText(record, offset, 4, Trim(Door.PcbSysField80));
}

void ReadComPort(RecordBytes record, std::size_t offset) {
  Door.ComPort = ToInt16(NumericValue(GetChar(record, offset)));
}

using D = DoorRecord;

// Each offset appears once. Read-only fields have no writer, so their bytes go back as loaded;
// offset 109 is read into MinutesLeft but written from MinutesRemaining.
constexpr RecordField kPcbSysFields[] = {
    {0, FlagField<&D::ScreenOn>, kEveryUse, kEveryUse},
    {2, FlagField<&D::PrinterOn>, kEveryUse, kEveryUse},
    {4, FlagField<&D::PageBell>, kEveryUse, kEveryUse},
    {6, FlagField<&D::CallerAlarm>, kEveryUse, kEveryUse},
    {8, TrimmedTextField<&D::SysopNextFlag, 1>, kEveryUse, kEveryUse},
    {9, {2, ReadErrorCorrecting}},
    {11, ReadAndWrite({1, ReadGraphics}, CharField<&D::GraphicsText>), kEveryUse, kBothKinds},
    {12, CharField<&D::PcbSysByte12>, kEveryUse, kBothKinds},
    {13, ReadOnly(TrimmedTextField<&D::DteRate, 5>)},
    {18, {5, ReadBaudRate}},
    {23, ReadOnly(Int16Field<&D::UserRecord>)},
    {25, ReadOnly(TrimmedTextField<&D::FirstName, 15>)},
    {40, ReadOnly(TrimmedTextField<&D::Password, 12>), kPcboardSysKind},
    {52, ReadOnly(Int16Field<&D::TimeOfCallMinutes>)},
    {54, Int16Field<&D::MinutesUsed>, kPcboardSysKind, kBothKinds},
    {56, ReadOnly(TextField<&D::TimeOfCall, 5>)},
    {61, ReadOnly(Int16Field<&D::PcbSysField61>)},
    {63, {2, ReadKbytes, WriteKbytes}, kEveryUse, kBothKinds},
    {65, ReadOnly(CharField<&D::ConferenceFrom>)},
    {80,
     {4, field_rules::ReadText<&D::PcbSysField80, 4>, WriteTrimmedField80},
     kPcboardSysKind,
     kPcboardSysKind},
    {84, ReadOnly(TrimmedTextField<&D::UserName, 25>), kPcboardSysKind},
    {109, ReadAndWrite(Int16Field<&D::MinutesLeft>, Int16Field<&D::MinutesRemaining>), kEveryUse,
     kBothKinds},
    {111, ReadOnly(ByteField<&D::NodeNumber>)},
    {125, {1, ReadComPort}},
};
// The last field, at 125 with width 1, ends at 126, inside the 128-byte record.
static_assert(IsFieldTable(kPcbSysFields, kPcbSysRecordLength));

}  // namespace

void TakePcbSysFields(bool pcboardSysKind) {
  ReadFields(kPcbSysFields, Door.PcbSysRecord, KindUse(pcboardSysKind));
  // ReadBaudRate trims the five characters at offset 18, so a blank field gives an empty rate.
  if (Door.BaudRate.empty()) {
    ReportUnseenFailure(kBadRecordNumber, "PCBOARD.SYS names no connect rate");
    EndProgram();
  }
}

void TakeSecondsInMinuteFields() {
  // Exactly 1440 is still taken as minutes. With 3600 the time left becomes 60 minutes, and a time
  // used of 600 becomes 10.
  if (Door.MinutesLeft <= kMinutesInADay) return;
  secondsInMinuteFields = true;
  Door.MinutesLeft = static_cast<std::int16_t>(Door.MinutesLeft / 60);
  Door.MinutesRemaining = Door.MinutesLeft;
  Door.MinutesUsed = static_cast<std::int16_t>(Door.MinutesUsed / 60);
}

void UpdatePcbSysRecord(bool pcboardSysKind) {
  WriteFields(kPcbSysFields, Door.PcbSysRecord, KindUse(pcboardSysKind));
  // WriteFields has just put minutes at 54 and 109; the seconds must overwrite them afterwards,
  // e.g. 45 minutes remaining goes back as 2700.
  if (!secondsInMinuteFields) return;
  PutInt16(Door.PcbSysRecord, kMinutesLeftOffset, Clamped16(Door.MinutesRemaining * 60L));
  PutInt16(Door.PcbSysRecord, kMinutesUsedOffset, Clamped16(Door.MinutesUsed * 60L));
}

void MakeLoggedOffPcbSysRecord() {
  // The blanks stay in every field the logged-off use does not write.
  Door.PcbSysRecord.fill(' ');
  WriteFields(kPcbSysFields, Door.PcbSysRecord, kLoggedOff);
}

void SavePcbSysRecord(const std::string& path) {
  std::string bytes(Door.PcbSysRecord.begin(), Door.PcbSysRecord.end());
  ReplaceDropFile(path, bytes + Door.PcbSysExtra);
}

std::string PcboardSysBeside(const std::string& usersSysPath) {
  // The last nine characters are dropped whatever they are, e.g. "/bbs/USERS.SYS" gives
  // "/bbs/PCBOARD.SYS"; a path shorter than nine characters gives the bare "PCBOARD.SYS".
  std::size_t keep = usersSysPath.size() >= 9 ? usersSysPath.size() - 9 : 0;
  return usersSysPath.substr(0, keep) + "PCBOARD.SYS";
}

}  // namespace gatepost
