// A screen file of any size goes out as it is read: the door's memory stays small while it
// sends hundreds of megabytes, and a caller who hangs up in the middle ends the call at once,
// with the drop file written back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "door/files.h"
#include "tests/support/drop_file_samples.h"
#include "tests/support/pty_program.h"
#include "tests/support/socket_caller.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {
namespace {

constexpr off_t kFileBytes = off_t{256} << 20;
constexpr std::size_t kDrainedBytes = std::size_t{96} << 20;
constexpr long kResidentLimitKb = 64 * 1024;

// The peak resident memory of a process so far, in kilobytes.
long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      long kb = 0;
      status >> kb;
      return kb;
    }
  }
  return -1;
}

TEST(HugeScreenFile, IsSentInPiecesAndAHangUpInTheMiddleEndsTheCall) {
  TempFolder folder(true);
  const std::string timeOfCall = HoursMinutes(MinuteOfDayNow());
  folder.Write("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{1, "COM1:"}, {44, timeOfCall}})));
  // The write-back replaces the file: another one stands under the name afterwards.
  const auto fileNumber = [&folder] {
    struct stat info {};
    return ::stat((folder.path() + "/DOOR.SYS").c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  const ino_t asWritten = fileNumber();
  folder.Write("LAGOON.CFG", folder.path() + "/DOOR.SYS\nLagoon Board\nSam\nSysop\n");
  // The title screen: three short lines, then a line of 256 MB (a sparse file costs no disk).
  const std::string title = folder.Write("RESOURCE.DAT", "Lagoon\r\nof the\r\nHuge Title\r\n");
  ASSERT_EQ(::truncate(title.c_str(), kFileBytes), 0);

  SocketCaller caller;
  // Freed memory is handed back at once, also in a build under AddressSanitizer.
  const char* asan = std::getenv("ASAN_OPTIONS");
  PtyProgram door({.args = {"LAGOON.CFG", "SOCKET:" + std::to_string(caller.DoorEnd())},
                   .folder = folder.path(),
                   .env = {"ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") +
                           ":quarantine_size_mb=1"}});
  caller.LetGoOfDoorEnd();

  ASSERT_TRUE(caller.WaitFor(door, "Huge Title", 15000)) << caller.screen().Dump();
  ASSERT_TRUE(caller.Drain(door, kDrainedBytes, 60000));
  const long peakKb = PeakResidentKb(door.pid());
  caller.HangUp();

  EXPECT_EQ(door.WaitExit(10000), 0);
  EXPECT_GT(peakKb, 0);
  EXPECT_LT(peakKb, kResidentLimitKb);
  EXPECT_NE(fileNumber(), asWritten) << "written back";
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

}  // namespace
}  // namespace gatepost::testing
