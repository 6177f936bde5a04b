// The 128-byte PCBOARD.SYS record that both binary kinds read at start and put back at exit.
#pragma once

#include <string>

namespace gatepost {

inline constexpr std::size_t kPcbSysRecordLength = 128;

// Loads the record and whatever follows it into the door record. False when the file is
// missing or shorter than one record; other failures raise run-time errors.
bool LoadPcbSysRecord(const std::string& path);

// Reports a PCBOARD.SYS that could not be read on the local screen (bell, message, a pause a
// local key ends early) and ends the program.
[[noreturn]] void EndOnShortPcbSys(const std::string& message, int pauseSeconds);

// Takes the fields of the loaded record. The kind-1 reader also takes the password, minutes
// used, the field at 80 and the user name. A blank connect rate ends the program silently.
void TakePcbSysFields(bool pcboardSysKind);

// Some boards (WWIV) write seconds in the record's minute fields. Without the PCBOARD.DAT of a
// real PCBoard, a time left of more than a day's 1440 minutes is taken as seconds, the time used
// with it, and both go back in seconds.
void TakeSecondsInMinuteFields();

// The record as the exit leaves it: the named fields updated from the door record (the field
// at 80 only for kind 1), or the logged-off form.
void UpdatePcbSysRecord(bool pcboardSysKind);
void MakeLoggedOffPcbSysRecord();

// Replaces the file whole: the record followed by the bytes that followed it when read.
void SavePcbSysRecord(const std::string& path);

// The PCBOARD.SYS of the folder of a USERS.SYS path.
std::string PcboardSysBeside(const std::string& usersSysPath);

}  // namespace gatepost
