/// @file
/// The drop files: the kind numbers DropFileType holds, and one reader and writer per kind.
/// DoorInit runs the reader of the file it recognises and DoorExit its writer; a door calls them
/// itself only to read or write a second file.
#pragma once

#include <string>

namespace gatepost {

/// The drop-file kinds by number.
enum DropFileKind : int {
  kPcboardSys = 1,
  kUsersSys = 2,
  kDoorSys = 3,
  kCallInfoBbs = 4,
  kChainTxt = 5,
  kDorInfoDef = 6,
  kSfDoorsDat = 7,
  kUserInfoDat = 8,
  kGtUserBbs = 9,
  kTriBbsSys = 10,
  kDoor32Sys = 11,
};

/// The kind of a drop-file path by the end of its upper-cased name, 0 for none.
int RecogniseDropFile(const std::string& upperCasedPath);

/// Reads PCBOARD.SYS into the door record.
void ReadPcboardSys();
/// Writes PCBOARD.SYS back from the door record.
void WritePcboardSys();
/// Reads USERS.SYS into the door record.
void ReadUsersSys();
/// Writes USERS.SYS back from the door record.
void WriteUsersSys();
/// Appends the call to the board's caller log (PCBoard).
void AppendCallerLog();
/// Reads DOOR.SYS into the door record.
void ReadDoorSys();
/// Writes DOOR.SYS back from the door record.
void WriteDoorSys();
/// Reads CALLINFO.BBS into the door record.
void ReadCallInfo();
/// Writes CALLINFO.BBS back from the door record.
void WriteCallInfo();
/// Reads CHAIN.TXT into the door record.
void ReadChainTxt();
/// Reads DORINFOx.DEF into the door record.
void ReadDorInfo();
/// Writes DORINFOx.DEF back from the door record.
void WriteDorInfo();
/// Reads SFDOORS.DAT into the door record.
void ReadSfDoors();
/// Writes SFDOORS.DAT back from the door record.
void WriteSfDoors();
/// Reads USERINFO.DAT into the door record.
void ReadUserInfo();
/// Writes USERINFO.DAT back from the door record.
void WriteUserInfo();
/// Reads GTUSER.BBS into the door record.
void ReadGtUser();
/// Reads TRIBBS.SYS into the door record.
void ReadTriBbs();
/// Writes TRIBBS.SYS back from the door record.
void WriteTriBbs();
/// DOOR32.SYS has no writer: the board reads nothing back.
void ReadDoor32Sys();

}  // namespace gatepost
