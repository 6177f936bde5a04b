// The fixture for the binary drop files: a board folder as PCBoard keeps it, with PCBOARD.SYS
// and PCBOARD.DAT (naming the users file and the caller log) built from field values the
// test sets, and PCBDAT unset so the door looks for PCBOARD.DAT beside the drop file.
#pragma once

#include <stdlib.h>

#include <string>

#include <gatepost/runtime_error.h>

#include "tests/support/binary_fixtures.h"
#include "tests/support/door_test.h"

namespace gatepost::testing {

class PcboardFolderTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    ::unsetenv("PCBDAT");
  }

  // PCBOARD.SYS from `pcb`, followed by the bytes today's boards add, and PCBOARD.DAT.
  void WritePcboardFiles(const std::string& extra) {
    WriteFile("PCBOARD.SYS", PcboardSysBytes(pcb, extra));
    WriteFile("PCBOARD.DAT", PcboardDatText(Folder() + "/USERS", Folder() + "/CALLER"));
  }

  // Runs a reader or writer; the exit code when it ended the program, -1 when it returned.
  static int Run(void (*routine)()) {
    try {
      routine();
    } catch (const ProgramEnded& ended) {
      return ended.ExitCode;
    }
    return -1;
  }

  PcbSysFields pcb;
  UsersFileFields user;
};

}  // namespace gatepost::testing
