// A board that keeps binary drop files runs the door: the files go back as the board wrote
// them, but for the bytes the door reports.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/binary_fixtures.h"
#include "tests/support/pty_program.h"
#include "tests/support/screen.h"
#include "tests/support/socket_caller.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";

// Reads two bytes as a little-endian 16-bit value and sign-extends it. For example, bytes 0xFE
// 0xFF make 0xFFFE = 65534, which is at least 0x8000, so the result is 65534 - 65536 = -2. The
// caller must pass an offset below size() - 1.
int Int16At(const std::string& bytes, std::size_t offset) {
  int value = static_cast<unsigned char>(bytes[offset]) |
              static_cast<unsigned char>(bytes[offset + 1]) << 8;
  return value >= 0x8000 ? value - 0x10000 : value;
}

// Offsets where the two files differ.
std::set<std::size_t> Differences(const std::string& before, const std::string& after) {
  // An empty set means the files are identical.
  std::set<std::size_t> offsets;
  // The loop runs to the longer length, so every byte past the shorter file's end counts as a
  // difference. A 100-byte file against a 102-byte one yields offsets 100 and 101.
  for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
    if (i >= before.size() || i >= after.size() || before[i] != after[i]) offsets.insert(i);
  }
  return offsets;
}

class BinaryDropFileRun : public ::testing::Test {
 protected:
  // Builds the board's folder from `pcb`. PCBOARD.DAT points at the USERS and CALLER paths inside
  // the folder, and the first line of LAGOON.CFG names the drop file the door should take.
  void WriteBoard(const std::string& dropFile, const std::string& rate) {
    pcb.baudRate = rate;
    pcb.userRecord = 1;
    // The time of call is now, so the minutes the door counts start near zero.
    pcb.timeOfCallMinutes = MinuteOfDayNow();
    pcb.minutesUsed = 7;  // the door's own count replaces it
    folder.Write("PCBOARD.SYS", PcboardSysBytes(pcb, "16 bytes more..."));
    folder.Write("PCBOARD.DAT",
                 PcboardDatText(folder.path() + "/USERS", folder.path() + "/CALLER"));
    folder.Write("USERS", UsersFileRecordBytes(UsersFileFields{}));
    folder.Write("USERS.SYS", UsersSysBytes(UsersSysFields{}, "after"));
    folder.Write("LAGOON.CFG",
                 folder.path() + "/" + dropFile + "\r\nLagoon Board\r\nSam\r\nSysop\r\n");
  }

  // The minutes fields go back as the time bookkeeping left them: this call took under a
  // minute or two of the 60 the board allowed.
  void ExpectMinutesOfThisCall(const std::string& written) {
    // Offsets 54 and 109 are the two-byte fields checked here. A call crossing one minute
    // boundary, for example, gives 1 and 59.
    EXPECT_GE(Int16At(written, 54), 0);
    EXPECT_LE(Int16At(written, 54), 2);
    EXPECT_GE(Int16At(written, 109), 58);
    EXPECT_LE(Int16At(written, 109), 60);
  }

  TempFolder folder{true};
  PcbSysFields pcb;
};

TEST_F(BinaryDropFileRun, LocalCallOnPcboardSysGivesBackOnlyTheMinutes) {
  WriteBoard("PCBOARD.SYS", "LOCAL");
  // Captured before the door runs, so the diff is against the board's own bytes.
  std::string original = folder.Read("PCBOARD.SYS");
  PtyProgram program({.args = {"LAGOON.CFG"}, .folder = folder.path(), .env = {}});

  ASSERT_TRUE(program.WaitFor(kMenuPrompt, 15000)) << program.screen().Dump();
  program.Type("Q");
  ASSERT_EQ(program.WaitExit(20000), 0) << program.screen().Dump();

  std::string written = folder.Read("PCBOARD.SYS");
  // Only bytes inside the two-byte fields at 54 and 109 may differ. A field that kept its value
  // simply produces no offsets.
  for (std::size_t offset : Differences(original, written)) {
    EXPECT_TRUE(offset == 54 || offset == 55 || offset == 109 || offset == 110) << offset;
  }
  ExpectMinutesOfThisCall(written);
  // Both reads are expected empty after a clean quit.
  EXPECT_EQ(folder.Read("CALLER3"), "");
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

TEST_F(BinaryDropFileRun, RemoteCallOnUsersSysGivesBackOnlyTheNamedBytes) {
  WriteBoard("USERS.SYS", "14400");
  std::string originalPcb = folder.Read("PCBOARD.SYS");
  std::string originalUsers = folder.Read("USERS.SYS");
  SocketCaller caller;
  // The door end's descriptor number goes on the command line, and the test lets go of that end
  // only after the door has been started with it.
  PtyProgram program({.args = {"LAGOON.CFG", "SOCKET:" + std::to_string(caller.DoorEnd())},
                      .folder = folder.path(),
                      .env = {}});
  caller.LetGoOfDoorEnd();

  ASSERT_TRUE(caller.WaitFor(program, kMenuPrompt, 15000)) << caller.screen().Dump();
  caller.Send("Q");
  ASSERT_EQ(program.WaitExit(20000), 0) << program.screen().Dump();

  std::string pcbWritten = folder.Read("PCBOARD.SYS");
  for (std::size_t offset : Differences(originalPcb, pcbWritten)) {
    EXPECT_TRUE(offset == 54 || offset == 55 || offset == 109 || offset == 110) << offset;
  }
  ExpectMinutesOfThisCall(pcbWritten);
  std::string usersWritten = folder.Read("USERS.SYS");
  for (std::size_t offset : Differences(originalUsers, usersWritten)) {
    // USERS.SYS may change only at byte 39 and the six bytes 134 to 139, and the next lines pin
    // their values.
    EXPECT_TRUE(offset == 39 || (offset >= 134 && offset < 140)) << offset;
  }
  EXPECT_EQ(usersWritten[39], '\x01');
  EXPECT_EQ(usersWritten[136], ':');
  EXPECT_EQ(usersWritten[139], ' ');
  EXPECT_EQ(folder.Read("CALLER3"), "");
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

}  // namespace
}  // namespace gatepost::testing
