// Kind 1: PCBOARD.SYS, with PCBOARD.DAT and the caller's users-file record; or, as today's boards
// write it, alone or with a USERS.SYS beside it.
#include <sys/stat.h>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "dropfiles/pcboard_record.h"
#include "dropfiles/pcboard_users_file.h"
#include "dropfiles/users_sys_record.h"
#include "dropfiles/write_back.h"

namespace gatepost {

namespace {

// The USERS.SYS read beside a PCBOARD.SYS without PCBOARD.DAT, given back at exit; empty for
// none.
std::string usersSysBeside;

std::string UsersSysPathBeside(const std::string& pcbSysPath) {
  const std::string folder = FolderOf(pcbSysPath);
  const std::string path =
      ResolvePath((folder == "." ? std::string() : folder + "/") + "USERS.SYS");
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? path : std::string();
}

}  // namespace

void ReadPcboardSys() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kPcboardSys;
    usersSysBeside.clear();
    if (!LoadPcbSysRecord(Door.DropFilePath)) {
      EndOnShortPcbSys("Error reading " + Door.DropFilePath, 2);
    }
    TakePcbSysFields(true);
    if (PcboardDatPresent(Door.DropFilePath)) {
      ReadPcboardDat(Door.DropFilePath);
      ReadUsersFileRecord();
      TakeUsersFileFields(true);
      return;
    }
    TakeSecondsInMinuteFields();
    usersSysBeside = UsersSysPathBeside(Door.DropFilePath);
    if (usersSysBeside.empty()) return;
    PrepareWriteBack(usersSysBeside);
    ReadUsersSysRecord(usersSysBeside);
  });
}

void WritePcboardSys() {
  Guarded(TrapGroup::Writers, [] {
    const std::string usersSys = usersSysBeside.empty() ? std::string() : UsersSysBytesAtExit();
    if (Door.HangUpOnExit == 1) {
      MakeLoggedOffPcbSysRecord();
      SavePcbSysRecord(Door.DropFilePath);
      AppendCallerLog();
    } else {
      UpdatePcbSysRecord(true);
      SavePcbSysRecord(Door.DropFilePath);
    }
    if (!usersSysBeside.empty()) SaveUsersSysRecord(usersSysBeside, usersSys);
  });
}

}  // namespace gatepost
