// The drop files: the kind numbers DropFileType holds, and one reader and writer per kind.
// DoorInit runs the reader of the file it recognises and DoorExit its writer; a door calls them
// itself only to read or write a second file.
#pragma once

#include <string>

namespace gatepost {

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
};

// The kind of a drop-file path by the end of its upper-cased name, 0 for none.
int RecogniseDropFile(const std::string& upperCasedPath);

void ReadPcboardSys();
void WritePcboardSys();
void ReadUsersSys();
void WriteUsersSys();
void AppendCallerLog();
void ReadDoorSys();
void WriteDoorSys();
void ReadCallInfo();
void WriteCallInfo();
void ReadChainTxt();
void ReadDorInfo();
void WriteDorInfo();
void ReadSfDoors();
void WriteSfDoors();
void ReadUserInfo();
void WriteUserInfo();
void ReadGtUser();
void ReadTriBbs();
void WriteTriBbs();

}  // namespace gatepost
