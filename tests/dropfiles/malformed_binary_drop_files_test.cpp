// Binary drop files and board files no board should write: each reader ends silently, in its
// message or in the error trap, or reads something and the writer changes only the bytes it
// owns. Nothing crashes or writes past the record.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

#include "tests/support/binary_fixtures.h"
#include "tests/support/pcboard_folder_test.h"

namespace gatepost::testing {
namespace {

// Bytes from a linear congruential step per byte, taking bits 16 to 23 of the state; the same seed
// always gives the same bytes, so a failing case repeats.
std::string Garbage(std::size_t length, std::uint32_t seed) {
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes += static_cast<char>((seed >> 16) & 0xFF);
  }
  return bytes;
}

// Garbage with a connect rate, so that the reader goes on past it, and a chosen user record.
std::string GarbagePcboardSys(std::uint32_t seed, int userRecord) {
  std::string record = Garbage(128, seed);
  // Offsets 18 to 22 hold the connect rate; with no rate the reader ends silently, as the all-NUL
  // case shows, so a real rate is forced in.
  record.replace(18, 5, "2400 ");
  // The user record goes low byte first at offsets 23 and 24, so -1 becomes 0xFF 0xFF.
  record[23] = static_cast<char>(userRecord & 0xFF);
  record[24] = static_cast<char>((userRecord >> 8) & 0xFF);
  return record;
}

class MalformedBinaryDropFileTest : public PcboardFolderTest {
 protected:
  void SetUp() override {
    PcboardFolderTest::SetUp();
    WritePcboardFiles("");
    WriteFile("USERS", UsersFileRecordBytes(user));
    Door.DropFilePath = Folder() + "/PCBOARD.SYS";
  }

  // -1 when the reader returned, else the error it left pending (0 for a silent end).
  int ReadOutcome(void (*reader)()) {
    ResetDoorRecord();
    Door.DropFilePath = Folder() + "/" + name;
    // Clears any error an earlier case left pending, so PendingErrorNumber reports only this
    // reader's.
    SetPendingError(0, 0);
    // Run gives -1 only when the reader returned normally.
    return Run(reader) == -1 ? -1 : PendingErrorNumber();
  }

  // The drop file ReadOutcome points the door at; the USERS.SYS test switches it.
  std::string name = "PCBOARD.SYS";
};

TEST_F(MalformedBinaryDropFileTest, GarbagePcboardSysReadsOrEndsAndWritesOnlyItsOwnBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    int outcome;  // -1: read, else the error left pending
  };
  // Record 32767 lies past the end of the one-record users file yet still reads; record 0 and
  // negative records, including the 0xFFFF of an all-255 file, give kBadRecordNumber.
  const Case cases[] = {
      {"the caller's record", GarbagePcboardSys(1, 1) + "tail", -1},
      {"a record past the end of the users file", GarbagePcboardSys(2, 32767), -1},
      {"record 0", GarbagePcboardSys(3, 0), kBadRecordNumber},
      {"a negative record", GarbagePcboardSys(4, -1), kBadRecordNumber},
      {"all NUL bytes: no connect rate", std::string(128, '\0'), 0},
      {"all bytes 255", std::string(200, '\xFF'), kBadRecordNumber},
  };
  for (const Case& c : cases) {
    WriteFile("PCBOARD.SYS", c.bytes);
    ASSERT_EQ(ReadOutcome(ReadPcboardSys), c.outcome) << c.what;
    if (c.outcome != -1) {
      // A reader that failed must leave the file byte for byte as it was.
      EXPECT_EQ(ReadFile("PCBOARD.SYS"), c.bytes) << c.what;
      continue;
    }
    Door.MinutesRemaining = 9;
    WritePcboardSys();
    std::string written = ReadFile("PCBOARD.SYS");
    ASSERT_EQ(written.size(), c.bytes.size()) << c.what;
    // Offsets 13 to 127 other than the owned ones (54-55, 63-64, 80-83, 109-110) must come back
    // unchanged; bytes 0 to 12 are not compared here.
    for (std::size_t offset = 13; offset < 128; ++offset) {
      bool owned = offset == 54 || offset == 55 || offset == 63 || offset == 64 ||
                   (offset >= 80 && offset < 84) || offset == 109 || offset == 110;
      if (!owned) {
        EXPECT_EQ(written[offset], c.bytes[offset]) << c.what << " at " << offset;
      }
    }
    // Anything after the 128-byte record, such as the tail in the first case, is copied through.
    EXPECT_EQ(written.substr(128), c.bytes.substr(128)) << c.what;
  }
}

TEST_F(MalformedBinaryDropFileTest, DamagedBoardFilesEndInTheErrorTrap) {
  struct Case {
    const char* what;
    std::string pcboardDat;
    int error;
  };
  ASSERT_EQ(::mkdir("AFOLDER", 0755), 0);
  // Garbage runs out before the reader has what it needs, a folder named as users file cannot be
  // opened, and an empty name is refused as a bad file name.
  const Case cases[] = {
      {"PCBOARD.DAT of binary garbage", Garbage(4000, 7), kInputPastEnd},
      {"PCBOARD.DAT naming a folder as the users file",
       PcboardDatText(Folder() + "/AFOLDER", Folder() + "/CALLER"), kPathFileAccessError},
      {"PCBOARD.DAT naming no users file", PcboardDatText("", Folder() + "/CALLER"), kBadFileName},
  };
  for (const Case& c : cases) {
    WriteFile("PCBOARD.DAT", c.pcboardDat);
    EXPECT_EQ(ReadOutcome(ReadPcboardSys), c.error) << c.what;
    // However the board files fail, PCBOARD.SYS stays as SetUp wrote it.
    EXPECT_EQ(ReadFile("PCBOARD.SYS"), PcboardSysBytes(pcb)) << c.what;
  }
}

TEST_F(MalformedBinaryDropFileTest, GarbageUsersSysReadsAndKeepsEveryByteItDoesNotOwn) {
  // Rewrites the board files with user record 1, the only record the users file from SetUp holds.
  pcb.userRecord = 1;
  WritePcboardFiles("");
  std::string board = Garbage(300, 11);
  WriteFile("USERS.SYS", board);
  name = "USERS.SYS";

  ASSERT_EQ(ReadOutcome(ReadUsersSys), -1);
  Door.UsersMinutesUsed = 0;  // garbage minutes would overflow the sum
  WriteUsersSys();

  std::string written = ReadFile("USERS.SYS");
  ASSERT_EQ(written.size(), board.size());
  // Offsets spread across all 300 garbage bytes, including ones far past the start, must keep
  // their garbage.
  for (std::size_t offset : {0u, 1u, 40u, 65u, 66u, 103u, 140u, 147u, 148u, 158u, 188u, 224u, 225u,
                             237u, 249u, 258u, 299u}) {
    EXPECT_EQ(written[offset], board[offset]) << offset;
  }
  // Byte 39 is expected to come back as 0x01 whatever the garbage held there.
  EXPECT_EQ(written[39], '\x01');
}

TEST_F(MalformedBinaryDropFileTest, AFolderWhereTheDropFileShouldBeEndsInTheErrorTrap) {
  ::unlink("PCBOARD.SYS");
  // A folder in place of the drop file makes the read fail with kPathFileAccessError.
  ASSERT_EQ(::mkdir("PCBOARD.SYS", 0755), 0);
  EXPECT_EQ(ReadOutcome(ReadPcboardSys), kPathFileAccessError);

  ::rmdir("PCBOARD.SYS");
  // Restores PCBOARD.SYS, so the second check fails on USERS.SYS alone.
  WritePcboardFiles("");
  ASSERT_EQ(::mkdir("USERS.SYS", 0755), 0);
  name = "USERS.SYS";
  EXPECT_EQ(ReadOutcome(ReadUsersSys), kPathFileAccessError);
}

}  // namespace
}  // namespace gatepost::testing
