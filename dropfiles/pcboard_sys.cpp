// Kind 1: PCBOARD.SYS, with PCBOARD.DAT and the caller's users-file record.
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>

#include "dropfiles/pcboard_record.h"
#include "dropfiles/pcboard_users_file.h"

namespace gatepost {

void ReadPcboardSys() {
  Guarded(TrapGroup::Readers, [] {
    Door.DropFileType = kPcboardSys;
    if (!LoadPcbSysRecord(Door.DropFilePath)) {
      EndOnShortPcbSys("Error reading " + Door.DropFilePath, 2);
    }
    TakePcbSysFields(true);
    ReadPcboardDat(Door.DropFilePath);
    ReadUsersFileRecord();
    TakeUsersFileFields(true);
  });
}

void WritePcboardSys() {
  Guarded(TrapGroup::Writers, [] {
    if (Door.HangUpOnExit == 1) {
      MakeLoggedOffPcbSysRecord();
      SavePcbSysRecord(Door.DropFilePath);
      AppendCallerLog();
    } else {
      UpdatePcbSysRecord(true);
      SavePcbSysRecord(Door.DropFilePath);
    }
  });
}

}  // namespace gatepost
