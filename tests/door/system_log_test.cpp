// Every line of the error log goes to the system log too, under the door's name, and the
// system log says so when GATEPOST.ERR itself cannot be written.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>

#include "door/command_line.h"
#include "door/system_log.h"
#include "tests/support/door_test.h"
#include "tests/support/system_log_socket.h"

namespace gatepost::testing {
namespace {

using Lines = std::vector<std::string>;

// Each test logs under the short name "LAGOON" and reads what reached a SystemLogSocket bound at
// Folder() + "/log". The socket is released before the base fixture's teardown runs.
class SystemLogTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Door.DoorShortName = "LAGOON";
    systemLog = std::make_unique<SystemLogSocket>(Folder() + "/log");
  }
  void TearDown() override {
    systemLog.reset();
    // The ident test sets a program name, and clearing it here keeps that name out of later tests.
    SetProgramName("");
    DoorTest::TearDown();
  }
  std::unique_ptr<SystemLogSocket> systemLog;
};

TEST_F(SystemLogTest, EveryLineOfTheErrorLogGoesThereToo) {
  // The system log receives the header, the message and "What to do: " plus the advice, each as a
  // line of its own. GATEPOST.ERR receives the same text with CR LF endings and two blanks before
  // each detail line.
  LogError(53, 0, "/bbs/node1/DOOR.SYS: No such file or directory", "write it there.");
  EXPECT_EQ(
      systemLog->Lines("lagoon"),
      (Lines{"Gatepost: ERROR #  53  in Line 0  ON 01-15-1994 AT 14:05:00",
             "/bbs/node1/DOOR.SYS: No such file or directory", "What to do: write it there."}));
  EXPECT_EQ(ReadFile(kErrorLogName),
            "Gatepost: ERROR #  53  in Line 0  ON 01-15-1994 AT 14:05:00\r\n"
            "  /bbs/node1/DOOR.SYS: No such file or directory\r\n"
            "  What to do: write it there.\r\n");
}

TEST_F(SystemLogTest, AnUnwritableErrorLogIsReportedThereWithTheFolder) {
  // A folder with the log's name makes opening the file fail even for root, which permission bits
  // alone would not.
  ASSERT_EQ(::mkdir(kErrorLogName, 0755), 0);  // root writes anywhere: a folder in its way
  LogError(53, 0, "missing.cfg: No such file or directory");
  const Lines lines = systemLog->Lines("lagoon");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Gatepost: ERROR #  53  in Line 0  ON 01-15-1994 AT 14:05:00");
  EXPECT_EQ(lines[1], "missing.cfg: No such file or directory");
  // This is a starts-with check, since rfind from position 0 matches only at the start. The reason
  // after ": " varies, so only the prefix is fixed.
  EXPECT_EQ(lines[2].rfind("GATEPOST.ERR cannot be written in " + Folder() + ": ", 0), 0u)
      << lines[2];
  // The advice names the effective uid and the folder, so the sysop knows whose rights to change.
  EXPECT_EQ(lines[3], "What to do: let the user the door runs as (uid " +
                          std::to_string(::geteuid()) + ") write to " + Folder() +
                          ", the folder the door is started in: it keeps its error log there.");
}

TEST_F(SystemLogTest, TheLinesCarryTheDoorsShortNameElseTheProgramsName) {
  // The ident is the short name in lower case, so HELLO wins over the program's hello_door. With
  // no short name it is the program path's last part, and with neither it is "gatepost".
  struct Case {
    const char* shortName;
    const char* program;
    const char* ident;
  } cases[] = {
      {"LAGOON", "/usr/bin/lagoon", "lagoon"},
      {"HELLO", "/opt/doors/hello_door", "hello"},
      {"", "/opt/doors/hello_door", "hello_door"},
      {"", "", "gatepost"},
  };
  for (const Case& test : cases) {
    Door.DoorShortName = test.shortName;
    SetProgramName(test.program);
    EXPECT_EQ(SystemLogIdent(), test.ident) << test.shortName << " " << test.program;
    // Each case sends one line and expects it under that case's ident only, which shows the ident
    // is read at the time of each send.
    SendToSystemLog("a line");
    EXPECT_EQ(systemLog->Lines(test.ident), Lines{"a line"});
  }
}

}  // namespace
}  // namespace gatepost::testing
