// The scores and bulletins as files other nodes and other local users share: locks that are
// never let go, files that are not files, links, torn and endless scores files, the temporaries
// of a killed door, and the modes of new files.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include <gatepost/door_record.h>

#include "game/game_files.h"
#include "game/scores.h"
#include "game/scores_file.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

std::string Line(int set, int right, const std::string& name) {
  return "1994-01-15 14:05:00\t" + std::to_string(set) + "\t" + std::to_string(right) + "\t8\t" +
         name + "\r\n";
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class SharedScoresTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gatepost::Door.UserName = "Ann Caller";
  }
};

// Another local user holds LAGOON.SCO's exclusive lock for good: the finished set is given
// up on after a few seconds, with a line in the log and a word on the screen.
TEST_F(SharedScoresTest, AForeignLockCostsTheRecordAndIsTold) {
  WriteFile("LAGOON.SCO", Line(1, 3, "Bo Diver"));
  const int held = ::open("LAGOON.SCO", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  RecordFinishedSet(2, 5, 8);
  ::close(held);

  EXPECT_EQ(ReadFile("LAGOON.SCO"), Line(1, 3, "Bo Diver"));
  EXPECT_NE(Sent().find("The scores are busy on another node"), std::string::npos);
  EXPECT_NE(ReadFile("GATEPOST.ERR")
                .find("./LAGOON.SCO: the score cannot be kept: "
                      "Permission denied"),
            std::string::npos)
      << ReadFile("GATEPOST.ERR");
}

struct NotAFile {
  const char* name;
  void (*put)();
};

void PrintTo(const NotAFile& planted, std::ostream* out) {
  *out << planted.name;
}

class NotAFileTest : public SharedScoresTest, public ::testing::WithParamInterface<NotAFile> {};

// A FIFO no one writes, an endless device, a folder: neither reading nor recording waits on
// one or reads it; each is logged and the call goes on.
TEST_P(NotAFileTest, IsRefusedAtOnceAndLogged) {
  GetParam().put();
  const auto records = ReadScores();
  ASSERT_TRUE(records.has_value());
  EXPECT_TRUE(records->empty());
  RecordFinishedSet(1, 4, 8);
  const std::string log = ReadFile("GATEPOST.ERR");
  EXPECT_NE(log.find("LAGOON.SCO: the scores cannot be read: Path/File access error"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("LAGOON.SCO: the score cannot be kept: Path/File access error"),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(
    Planted, NotAFileTest,
    ::testing::Values(NotAFile{"Fifo", [] { ASSERT_EQ(::mkfifo("LAGOON.SCO", 0666), 0); }},
                      NotAFile{"DevZero",
                               [] { ASSERT_EQ(::symlink("/dev/zero", "LAGOON.SCO"), 0); }},
                      NotAFile{"Folder", [] { ASSERT_EQ(::mkdir("LAGOON.SCO", 0755), 0); }}),
    [](const auto& param) { return std::string(param.param.name); });

// A writer killed in the middle of its line left it without an end: the next record starts on
// a line of its own and is kept.
TEST_F(SharedScoresTest, ALastLineWithoutItsEndIsEndedBeforeTheNextRecord) {
  WriteFile("LAGOON.SCO", Line(1, 3, "Bo Diver") + "1994-01-15 14:06:00\t1\t7");
  RecordFinishedSet(2, 6, 8);
  const auto records = ParseScores(ReadFile("LAGOON.SCO"));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Name, "Ann Caller");
  EXPECT_EQ(records[1].Right, 6);
}

// Past 4 MB or 10,000 lines only the file's end is read: the newest records.
TEST_F(SharedScoresTest, ALongScoresFileIsReadFromItsEnd) {
  struct Case {
    const char* name;
    std::string before;  // what lies before the newest records
    std::size_t newest;  // how many records follow it
    std::size_t read;    // how many records are read
  } cases[] = {
      {"many lines", std::string(), kMostScoresLines + 50, kMostScoresLines},
      {"many bytes", std::string(kMostScoresBytes, '#') + "\r\n", 20, 20},
  };
  for (const Case& c : cases) {
    std::string bytes = c.before;
    for (std::size_t i = 0; i < c.newest; ++i)
      bytes += Line(1, static_cast<int>(i % 9), "n" + std::to_string(i));
    WriteFile("LAGOON.SCO", bytes);
    const auto records = ReadScores();
    ASSERT_TRUE(records.has_value()) << c.name;
    ASSERT_EQ(records->size(), c.read) << c.name;
    EXPECT_EQ(records->back().Name, "n" + std::to_string(c.newest - 1)) << c.name;
    EXPECT_EQ(records->front().Name, "n" + std::to_string(c.newest - c.read)) << c.name;
  }
  EXPECT_EQ(ReadFile("GATEPOST.ERR"), "");
}

// A bulletin swapped for a link to a file elsewhere: the link is left as it is, and the file it
// leads to is not written.
TEST_F(SharedScoresTest, ABulletinThatIsALinkIsNotWrittenThrough) {
  WriteFile("elsewhere", "not the door's\n");
  ASSERT_EQ(::symlink("elsewhere", kAnsiBulletinName), 0);
  RecordFinishedSet(3, 8, 8);
  EXPECT_EQ(ReadFile("elsewhere"), "not the door's\n");
  struct stat info {};
  ASSERT_EQ(::lstat(kAnsiBulletinName, &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_NE(ReadFile(kPlainBulletinName).find("Ann Caller"), std::string::npos);
  EXPECT_NE(ReadFile("GATEPOST.ERR").find("LAGOON.ANS: the bulletin cannot be written"),
            std::string::npos)
      << ReadFile("GATEPOST.ERR");
}

// The scores and bulletins are the nodes' own: readable by no other user, by the folder's group
// too when the folder is the group's to write.
TEST_F(SharedScoresTest, NewFilesAreTheOwnersOrTheFoldersGroups) {
  const mode_t cases[][2] = {{0755, 0600}, {02775, 0660}};
  for (const auto& c : cases) {
    for (const char* name : {kScoresFileName, kAnsiBulletinName, kPlainBulletinName})
      ::unlink(name);
    ASSERT_EQ(::chmod(".", c[0]), 0);
    RecordFinishedSet(1, 2, 8);
    for (const char* name : {kScoresFileName, kAnsiBulletinName, kPlainBulletinName})
      EXPECT_EQ(ModeOf(name), c[1]) << name << " in a folder of mode " << std::oct << c[0];
  }
  ASSERT_EQ(::chmod(".", 0755), 0);
}

// The temporaries of a door killed while writing a bulletin, in this form and the older one,
// go at the next start; files of other names stay.
TEST_F(SharedScoresTest, ABulletinsTemporariesAreSweptAtTheNextStart) {
  WriteFile("LAGOON.SCO", Line(1, 3, "Bo Diver"));
  for (const char* name : {".LAGOON.ANS.new", ".LAGOON.ASC.new", "LAGOON.ANS.x7Qz01",
                           "LAGOON.ASC.bak", "LAGOON.ANS.x7Qz012"})
    WriteFile(name, "half a bulletin");
  RemoveScoresLeftovers();
  EXPECT_FALSE(Exists(".LAGOON.ANS.new"));
  EXPECT_FALSE(Exists(".LAGOON.ASC.new"));
  EXPECT_FALSE(Exists("LAGOON.ANS.x7Qz01"));
  EXPECT_TRUE(Exists("LAGOON.ASC.bak"));
  EXPECT_TRUE(Exists("LAGOON.ANS.x7Qz012"));
}

}  // namespace
}  // namespace lagoon::testing
