/*
 * Holds every drop-file kind as a row and answers questions about a kind by scanning that table
 * for its number. Start-up turns a path into a kind number by trying the rows in ascending number
 * order. Reading runs the companion file's reader before the kind's own reader, and writing runs
 * it after the kind's writer. During a companion step, Door.DropFilePath points at the companion
 * file and is then restored from Door.SavedDropFilePath.
 */
#include "dropfiles/drop_file_kinds.h"

#include <algorithm>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/text.h>

#include "dropfiles/write_back.h"

namespace gatepost {

namespace {

// In the order the unknown-kind message names them. A row leaves out what is as for most kinds:
// recognised by its name's ending, no writer, not PCBoard's, exit code 62, no companion.
constexpr DropFileKindRow kKinds[] = {
    {.Kind = kUsersSys,
     .Name = "USERS.SYS",
     .Read = ReadUsersSys,
     .Write = WriteUsersSys,
     .PcboardFamily = true},
    {.Kind = kPcboardSys,
     .Name = "PCBOARD.SYS",
     .Read = ReadPcboardSys,
     .Write = WritePcboardSys,
     .PcboardFamily = true},
    {.Kind = kDoorSys, .Name = "DOOR.SYS", .Read = ReadDoorSys, .Write = WriteDoorSys},
    {.Kind = kCallInfoBbs,
     .Name = "CALLINFO.BBS",
     .Read = ReadCallInfo,
     .Write = WriteCallInfo,
     .LogOffExitCode = 1},
    {.Kind = kUserInfoDat,
     .Name = "USERINFO.DAT",
     .Read = ReadUserInfo,
     .Write = WriteUserInfoAtExit,
     .LogOffExitCode = 1,
     .Companion = kDoorSys},
    {.Kind = kDorInfoDef,
     .Name = "DORINFOx.DEF",
     .Recognise = InLastTwelve("DORINFO"),
     .Read = ReadDorInfo,
     .Write = WriteDorInfo},
    {.Kind = kSfDoorsDat, .Name = "SFDOORS.DAT", .Read = ReadSfDoors, .Write = WriteSfDoors},
    {.Kind = kChainTxt, .Name = "CHAIN.TXT", .Read = ReadChainTxt},
    {.Kind = kGtUserBbs, .Name = "GTUSER.BBS", .Read = ReadGtUserWithPortAndNode},
    {.Kind = kTriBbsSys, .Name = "TRIBBS.SYS", .Read = ReadTriBbs, .Write = WriteTriBbs},
    {.Kind = kDoor32Sys, .Name = "DOOR32.SYS", .Read = ReadDoor32Sys},
};

// Under InLastTwelve, "C:\BBS\DORINFO1.DEF" matches: its last twelve characters are
// "DORINFO1.DEF", which contain "DORINFO".
bool Recognises(const DropFileKindRow& row, std::string_view path) {
  switch (row.Recognise.How) {
    case NameTest::Rule::EndsWithName:
      return path.size() >= row.Name.size() &&
             path.compare(path.size() - row.Name.size(), row.Name.size(), row.Name) == 0;
    case NameTest::Rule::InLastTwelve:
      return Right(path, 12).find(row.Recognise.Text) != std::string::npos;
  }
  // Only reached if How holds a value neither case names.
  return false;
}

// Built once, on the first call. Sorting by Kind makes recognition follow kind numbers rather than
// the table's message order. The pointers stay valid because kKinds is a static array.
const std::vector<const DropFileKindRow*>& KindsByNumber() {
  static const std::vector<const DropFileKindRow*> byNumber = [] {
    std::vector<const DropFileKindRow*> rows;
    for (const DropFileKindRow& row : kKinds)
      rows.push_back(&row);
    std::sort(rows.begin(), rows.end(),
              [](const DropFileKindRow* a, const DropFileKindRow* b) { return a->Kind < b->Kind; });
    return rows;
  }();
  return byNumber;
}

// The companion's path: the kind's own name at the end of the path replaced by the companion's.
std::string CompanionPath(const DropFileKindRow& row, const DropFileKindRow& companion) {
  const std::string& path = Door.DropFilePath;
  // This cuts by length only and never checks that the path really ends in the name. For example,
  // "C:\BBS\USERINFO.DAT" keeps its first 7 characters, giving "C:\BBS\DOOR.SYS". A path no longer
  // than the name keeps nothing.
  std::size_t keep = path.size() > row.Name.size() ? path.size() - row.Name.size() : 0;
  return path.substr(0, keep) + std::string(companion.Name);
}

// Runs the companion kind's reader or writer on its own path; DropFilePath is put back after.
void WithCompanion(const DropFileKindRow& row, bool reading) {
  const DropFileKindRow* companion = FindDropFileKind(row.Companion);
  if (companion == nullptr) return;
  void (*step)() = reading ? companion->Read : companion->Write;
  if (step == nullptr) return;
  // The companion's step works on Door.DropFilePath, so the path is swapped in for the call.
  Door.SavedDropFilePath = Door.DropFilePath;
  Door.DropFilePath = CompanionPath(row, *companion);
  if (reading) PrepareWriteBack(Door.DropFilePath);
  step();
  Door.DropFilePath = Door.SavedDropFilePath;
}

}  // namespace

std::span<const DropFileKindRow> DropFileKinds() {
  return kKinds;
}

const DropFileKindRow* FindDropFileKind(int kind) {
  for (const DropFileKindRow& row : kKinds) {
    if (row.Kind == kind) return &row;
  }
  return nullptr;
}

// Row names are upper-case, so a path in another case matches no row and gives 0.
int RecogniseDropFile(const std::string& upperCasedPath) {
  for (const DropFileKindRow* row : KindsByNumber()) {
    if (Recognises(*row, upperCasedPath)) return row->Kind;
  }
  return 0;
}

// The companion is read first, so the kind's own reader runs last. Its values, including the
// DropFileType each reader sets, override any the companion set.
bool ReadDropFileOfKind(int kind) {
  const DropFileKindRow* row = FindDropFileKind(kind);
  if (row == nullptr) return false;
  WithCompanion(*row, true);
  row->Read();
  return true;
}

// Returns true for a known kind even when it has no writer. The companion is still written in that
// case.
bool WriteDropFileOfKind(int kind) {
  const DropFileKindRow* row = FindDropFileKind(kind);
  if (row == nullptr) return false;
  if (row->Write != nullptr) row->Write();
  WithCompanion(*row, false);
  return true;
}

bool IsPcboardFamily(int kind) {
  const DropFileKindRow* row = FindDropFileKind(kind);
  return row != nullptr && row->PcboardFamily;
}

int LogOffExitCode(int kind) {
  const DropFileKindRow* row = FindDropFileKind(kind);
  // An unknown kind, such as 0 when nothing was read, gets a default row's exit code, 62.
  return row != nullptr ? row->LogOffExitCode : DropFileKindRow{}.LogOffExitCode;
}

}  // namespace gatepost
