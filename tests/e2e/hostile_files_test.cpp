// Files a local user or a careless sysop can put in the door's way: a link planted in place of
// the drop file during the call, a lock on the scores that is never let go, a FIFO or an
// endless device where a file should be. Each call ends as a call should, with the drop file
// written back, within seconds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/pty_program.h"
#include "tests/support/remote_board.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";
constexpr const char* kPressEnter = "Press <ENTER> to Continue";

bool IsLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The folder's owner swaps a link to a file elsewhere (root's own, when the tests run as root)
// in under DOOR.SYS during the call: the door neither writes through it nor replaces it.
TEST_F(RemoteCall, ALinkSwappedInUnderTheDropFileIsRefusedAndLogged) {
  TempFolder elsewhere;
  const std::string target = elsewhere.Write("shadow", "root:secret:0:0\n");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  PtyProgram caller = StdioCall(folder);
  ASSERT_TRUE(AnswerPositionRequest(caller)) << caller.screen().Dump();
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();

  const std::string dropFile = folder.path() + "/DOOR.SYS";
  ASSERT_EQ(::rename(dropFile.c_str(), (folder.path() + "/DOOR.OLD").c_str()), 0);
  ASSERT_EQ(::symlink(target.c_str(), dropFile.c_str()), 0);
  caller.Type("Q");
  EXPECT_GE(caller.WaitExit(20000), 0) << caller.screen().Dump();

  EXPECT_EQ(elsewhere.Read("shadow"), "root:secret:0:0\n");
  EXPECT_TRUE(IsLink(dropFile));
  const std::string log = folder.Read("GATEPOST.ERR");
  EXPECT_NE(log.find(dropFile + ": has become a symbolic link"), std::string::npos) << log;
}

// Another user holds LAGOON.SCO's lock for good: "S" tells the caller after a few seconds,
// and the call goes on to its end.
TEST_F(RemoteCall, AForeignLockOnTheScoresIsGivenUpOnAndTheCallGoesOn) {
  const std::string scores = folder.Write("LAGOON.SCO", "");
  const int held = ::open(scores.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  PtyProgram caller = StdioCall(folder);
  ASSERT_TRUE(AnswerPositionRequest(caller)) << caller.screen().Dump();
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
  caller.Type("S");
  EXPECT_TRUE(caller.WaitFor("The scores are busy on another node", 15000))
      << caller.screen().Dump();
  ASSERT_TRUE(caller.WaitFor(kPressEnter, 15000)) << caller.screen().Dump();
  caller.Type("\r");
  ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
  caller.Type("Q");
  EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
  ::close(held);

  ExpectDoorSysOfTheCall();
  const std::string log = folder.Read("GATEPOST.ERR");
  EXPECT_NE(log.find("\r\n  ./LAGOON.SCO: the scores cannot be read: Permission denied\r\n"),
            std::string::npos)
      << log;
}

struct Planted {
  const char* name;
  const char* file;  // QUESTIONS.TXT or LAGOON.SCO
  bool fifo;         // else a link to /dev/zero
};

class PlantedFileTest : public RemoteCall, public ::testing::WithParamInterface<Planted> {
 protected:
  void Plant() {
    const std::string path = folder.path() + "/" + GetParam().file;
    ::unlink(path.c_str());
    if (GetParam().fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    } else {
      ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
    }
  }
};

// No FIFO hangs the door and no endless device fills its memory: a question file that is
// not a file ends the call at once; a scores file that is not one shows no scores.
TEST_P(PlantedFileTest, EndsOrGoesOnWithTheDropFileWrittenBack) {
  Plant();
  PtyProgram caller = StdioCall(folder);
  ASSERT_TRUE(AnswerPositionRequest(caller)) << caller.screen().Dump();
  if (std::string(GetParam().file) == "QUESTIONS.TXT") {
    EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
    EXPECT_NE(caller.output().find("cannot start today"), std::string::npos)
        << caller.screen().Dump();
  } else {
    ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
    caller.Type("S");
    ASSERT_TRUE(caller.WaitFor(kPressEnter, 15000)) << caller.screen().Dump();
    caller.Type("\r");
    ASSERT_TRUE(caller.WaitFor(kMenuPrompt, 15000)) << caller.screen().Dump();
    caller.Type("Q");
    EXPECT_EQ(caller.WaitExit(20000), 0) << caller.screen().Dump();
  }
  ExpectDoorSysOfTheCall();
  const std::string log = folder.Read("GATEPOST.ERR");
  EXPECT_NE(log.find(GetParam().file), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Files, PlantedFileTest,
                         ::testing::Values(Planted{"QuestionsFifo", "QUESTIONS.TXT", true},
                                           Planted{"QuestionsDevZero", "QUESTIONS.TXT", false},
                                           Planted{"ScoresFifo", "LAGOON.SCO", true},
                                           Planted{"ScoresDevZero", "LAGOON.SCO", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace gatepost::testing
