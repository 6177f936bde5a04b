// The board's side of the binary kinds: PCBOARD.DAT, which names the users file and the
// caller log, and the caller's record in the users file.
#pragma once

#include <string>

namespace gatepost {

inline constexpr std::size_t kUsersFileRecordLength = 400;

// PcbDatPath from PCBDAT, or derived from the PCBOARD.SYS path; then UsersFilePath and
// CallerLogPath from its lines 29 and 30. The file must have at least 90 lines.
void ReadPcboardDat(const std::string& pcbSysPath);

// Whether that PCBOARD.DAT is there: boards of today write PCBOARD.SYS without one.
bool PcboardDatPresent(const std::string& pcbSysPath);

// Record UserRecord of the users file into UsersFileRecord. A record past the end of the file
// reads as zero bytes: blank texts and zero numbers.
void ReadUsersFileRecord();

// YYMMDD as MM-DD-YY.
std::string RearrangedDate(const std::string& yymmdd);

// Fields of the users-file record: all that kind 1 takes, or the three dates kind 2 takes.
void TakeUsersFileFields(bool pcboardSysKind);

}  // namespace gatepost
