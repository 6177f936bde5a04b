// One drop-file kind as the fuzzer's bytes give it (with the companion files it is read with),
// read as the start-up reads it, written back by the door's exit, and read once more: whatever
// the bytes, the door ends in a message or its error trap, never in a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "door/door_exit.h"
#include "door/door_record.h"
#include "door/runtime_error.h"
#include "dropfiles/drop_files.h"
#include "fuzz/fuzz_door.h"
#include "io/status_line.h"

#ifndef GATEPOST_FUZZ_KIND
#error "GATEPOST_FUZZ_KIND names the drop-file kind of the target"
#endif

namespace gatepost::fuzzing {
namespace {

// The drop file of the kind first, then the files it is read with, as the fuzzer gives them.
std::vector<std::string> FileNames(int kind) {
  switch (kind) {
    case kPcboardSys:
      return {"PCBOARD.SYS", "USERS"};
    case kUsersSys:
      return {"USERS.SYS", "PCBOARD.SYS", "USERS"};
    case kDoorSys:
      return {"DOOR.SYS"};
    case kCallInfoBbs:
      return {"CALLINFO.BBS"};
    case kChainTxt:
      return {"CHAIN.TXT"};
    case kDorInfoDef:
      return {"DORINFO1.DEF"};
    case kSfDoorsDat:
      return {"SFDOORS.DAT"};
    case kUserInfoDat:
      return {"USERINFO.DAT", "DOOR.SYS"};
    case kGtUserBbs:
      return {"GTUSER.BBS"};
    default:
      return {"TRIBBS.SYS"};
  }
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// The board's PCBOARD.DAT names the users file and the caller log in this folder; the fuzzer
// does not choose where the door writes.
void WritePcboardDat() {
  std::string text;
  for (int line = 1; line <= 90; ++line) {
    text += line == 29 ? "USERS" : (line == 30 ? "CALLER" : "LINE " + std::to_string(line));
    text += "\r\n";
  }
  WriteFile("PCBOARD.DAT", text);
}

// The kind's reader as the start-up runs it.
void ReadKind(int kind, const std::string& dropFile) {
  Door.DropFilePath = dropFile;
  switch (kind) {
    case kPcboardSys:
      ReadPcboardSys();
      break;
    case kUsersSys:
      ReadUsersSys();
      break;
    case kDoorSys:
      ReadDoorSys();
      break;
    case kCallInfoBbs:
      ReadCallInfo();
      break;
    case kChainTxt:
      ReadChainTxt();
      break;
    case kDorInfoDef:
      ReadDorInfo();
      break;
    case kSfDoorsDat:
      ReadSfDoors();
      break;
    case kUserInfoDat:
      Door.DropFilePath = "DOOR.SYS";
      ReadDoorSys();
      Door.DropFilePath = dropFile;
      ReadUserInfo();
      break;
    case kGtUserBbs:
      Door.ComPort = 1;
      Door.NodeNumber = 1;
      ReadGtUser();
      break;
    default:
      ReadTriBbs();
      break;
  }
  Door.LocalMode = Door.BaudRate == "LOCAL" ? 1 : 0;
}

// Runs a step of the door; false when it ended the program.
template <typename Step>
bool Runs(Step step) {
  try {
    step();
  } catch (const ProgramEnded&) {
    return false;
  }
  return true;
}

}  // namespace
}  // namespace gatepost::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gatepost;
  using namespace gatepost::fuzzing;
  PrepareDoor();
  ::unsetenv("PCBDAT");
  if (size < 1) return 0;
  const int kind = GATEPOST_FUZZ_KIND;
  // The first byte: the caller logged off by the door (the binary kinds write otherwise), and
  // whether the sysop lets USERINFO.DAT be written back.
  const bool loggedOff = (data[0] & 1) != 0;
  const std::vector<std::string> names = FileNames(kind);
  const std::vector<std::string> parts = SplitParts(data + 1, size - 1, names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    WriteFile(names[i], parts[i]);
  WritePcboardDat();
  std::remove("GATEPOST.ERR");
  std::remove("CALLER");

  ResetDoorRecord();
  Door.CrLf = "\r\n";
  if (!Runs([&] { ReadKind(kind, names[0]); })) return 0;
  Door.UserInfoWriteBack = (data[0] & 2) != 0 ? 1 : 0;
  Door.DoorStartMinutes = 14 * 60 + 5;
  UpdateTimeFields();
  Runs([&] { DoorExit(loggedOff ? "G" : "N"); });

  ResetDoorRecord();
  Door.CrLf = "\r\n";
  Runs([&] { ReadKind(kind, names[0]); });
  return 0;
}
