// Files no board should write, but a damaged disk or a wrong path can hand the door: each
// reader ends in its message or the error trap, or reads something and the writer puts back a
// whole file. Nothing crashes, hangs or leaves a drop file half written.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gatepost/text.h>

#include "dropfiles/board_text.h"
#include "tests/dropfiles/text_drop_file_fixture.h"

namespace gatepost::testing {
namespace {

struct TextKind {
  const char* name;
  void (*reader)();
  void (*writer)();  // none for the kinds never written back
  int minutesLine;   // the line the door's time changes
};

const TextKind kTextKinds[] = {
    {"DOOR.SYS", ReadDoorSys, WriteDoorSys, 19},
    {"DORINFO1.DEF", ReadDorInfo, WriteDorInfo, 12},
    {"CALLINFO.BBS", ReadCallInfo, WriteCallInfo, 5},
    {"CHAIN.TXT", ReadChainTxt, nullptr, 0},
    {"SFDOORS.DAT", ReadSfDoors, WriteSfDoors, 7},
    {"USERINFO.DAT", ReadUserInfo, WriteUserInfo, 8},
    {"GTUSER.BBS", ReadGtUser, nullptr, 0},
    {"TRIBBS.SYS", ReadTriBbs, WriteTriBbs, 7},
};

// Every byte value, in an order no board would write.
std::string Garbage(std::size_t length) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < length; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += static_cast<char>((state >> 16) & 0xFF);
  }
  return bytes;
}

std::string Repeated(const std::string& line, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += line + "\r\n";
  return bytes;
}

struct Damage {
  const char* what;
  std::string bytes;
};

std::vector<Damage> Damages() {
  return {
      {"binary garbage", Garbage(8192)},
      {"NUL bytes", std::string(300, '\0')},
      {"NUL bytes on every line", Repeated(std::string("\0\0 1\0", 5), 60)},
      {"one line of four megabytes", std::string(4 << 20, 'A') + "\r\n" + Repeated("1", 60)},
      {"numbers too long for any field", Repeated(std::string(400, '9'), 60)},
      {"blank lines", Repeated("     ", 60)},
      {"carriage returns only", Repeated("COM1:\r1\r2", 1)},
      {"one byte short of the size check", std::string(11, 'X')},
  };
}

class MalformedDropFileTest : public TextDropFileTest {
 protected:
  // Runs the reader on the bytes; when it reads them, the writer gives them back with only the
  // time line changed (and DOOR.SYS's seconds beside it), and the reader takes them again.
  void Survives(const TextKind& kind, const Damage& damage) {
    SCOPED_TRACE(std::string(kind.name) + ", " + damage.what);
    ResetDoorRecord();
    GiveDropFile(kind.name, damage.bytes);
    SetPendingError(0, 0);
    if (Ends(kind.reader)) {
      EXPECT_EQ(ReadFile(kind.name), damage.bytes) << "a failed reader wrote back";
      return;
    }
    if (kind.writer == nullptr) return;
    Door.MinutesRemaining = 9;
    kind.writer();
    const BoardText board = SplitBoardText(damage.bytes);
    const BoardText written = SplitBoardText(ReadFile(kind.name));
    ASSERT_GE(written.lines.size(), board.lines.size());
    EXPECT_EQ(written.rest, board.rest);
    for (std::size_t i = 0; i < board.lines.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      // A time line past the file's end is added after it: only then does its last line end.
      if (i + 1 < board.lines.size() || written.lines.size() == board.lines.size()) {
        EXPECT_EQ(written.lines[i].ending, board.lines[i].ending) << "line " << number;
      }
      if (number != kind.minutesLine && !(kind.minutesLine == 19 && number == 18)) {
        EXPECT_TRUE(written.lines[i].text == board.lines[i].text) << "line " << number;
      }
    }
    std::string path = Door.DropFilePath;
    ResetDoorRecord();
    Door.DropFilePath = path;
    EXPECT_FALSE(Ends(kind.reader)) << "the written file does not read back";
  }
};

TEST_F(MalformedDropFileTest, DamagedTextFilesNeverCrashOrHalfWrite) {
  for (const TextKind& kind : kTextKinds) {
    for (const Damage& damage : Damages())
      Survives(kind, damage);
  }
}

TEST_F(MalformedDropFileTest, AFolderWhereTheFileShouldBeEndsInTheErrorTrap) {
  for (const TextKind& kind : kTextKinds) {
    ResetDoorRecord();
    ASSERT_EQ(::mkdir((Folder() + "/" + kind.name).c_str(), 0755), 0) << kind.name;
    Door.DropFilePath = Folder() + "/" + kind.name;
    EXPECT_EQ(TrappedError(kind.reader), kPathFileAccessError) << kind.name;
  }
}

}  // namespace
}  // namespace gatepost::testing
