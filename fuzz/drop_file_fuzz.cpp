// One drop-file kind as the fuzzer's bytes give it (with the companion files it is read with),
// read as the start-up reads it, written back by the door's exit, and read once more: whatever
// the bytes, the door ends in a message or its error trap, never in a crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gatepost/door_exit.h>
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/runtime_error.h>
#include <gatepost/status_line.h>

#include "dropfiles/drop_file_kinds.h"
#include "fuzz/fuzz_door.h"

#ifndef GATEPOST_FUZZ_KIND
#error "GATEPOST_FUZZ_KIND names the drop-file kind of the target"
#endif

namespace gatepost::fuzzing {
namespace {

// The name a kind's file has on a board.
std::string FileName(const DropFileKindRow& row) {
  std::string name(row.Name);
  std::replace(name.begin(), name.end(), 'x', '1');  // DORINFOx.DEF
  return name;
}

// The drop file first, then the files it is read with, as the fuzzer gives them: the file of
// its companion kind, and for PCBoard's kinds the PCBOARD.SYS beside USERS.SYS and the users
// file.
std::vector<std::string> FileNames(const DropFileKindRow& row) {
  std::vector<std::string> names = {FileName(row)};
  if (const DropFileKindRow* companion = FindDropFileKind(row.Companion)) {
    names.push_back(FileName(*companion));
  }
  if (row.Kind == kUsersSys) names.push_back("PCBOARD.SYS");
  if (row.PcboardFamily) names.push_back("USERS");
  return names;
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

// The kind read as start-up reads it: a local call exactly when the rate says so.
void ReadKind(const DropFileKindRow& row) {
  ReadDropFileOfKind(row.Kind);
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
  const DropFileKindRow* row = FindDropFileKind(GATEPOST_FUZZ_KIND);
  if (row == nullptr) __builtin_trap();
  // The first byte: the caller logged off by the door (the binary kinds write otherwise), and
  // whether the sysop lets USERINFO.DAT be written back.
  const bool loggedOff = (data[0] & 1) != 0;
  const std::vector<std::string> names = FileNames(*row);
  const std::vector<std::string> parts = SplitParts(data + 1, size - 1, names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    WriteFile(names[i], parts[i]);
  WritePcboardDat();
  std::remove("GATEPOST.ERR");
  std::remove("CALLER");

  ResetDoorRecord();
  Door.CrLf = "\r\n";
  Door.DropFilePath = names[0];
  if (!Runs([&] { ReadKind(*row); })) return 0;
  Door.UserInfoWriteBack = (data[0] & 2) != 0 ? 1 : 0;
  Door.DoorStartMinutes = 14 * 60 + 5;
  UpdateTimeFields();
  Runs([&] { DoorExit(loggedOff ? "G" : "N"); });

  ResetDoorRecord();
  Door.CrLf = "\r\n";
  Door.DropFilePath = names[0];
  Runs([&] { ReadKind(*row); });
  return 0;
}
