// The USERS.SYS record: kind 2's own file, and the one some boards write beside a PCBOARD.SYS
// that has no PCBOARD.DAT.
#pragma once

#include <string>

namespace gatepost {

// Loads the record and what follows it, and takes its fields into the door record.
void ReadUsersSysRecord(const std::string& path);

// The file's bytes as the exit leaves them, for a caller who goes on or one the door logs off;
// built before any file is touched, so that a failure here leaves every file as it was.
std::string UsersSysBytesAtExit();

// Replaces the file with the bytes and keeps the record they hold.
void SaveUsersSysRecord(const std::string& path, const std::string& bytes);

}  // namespace gatepost
