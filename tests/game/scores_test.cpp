// The scores file every node shares: its lines, the ranking, and two doors writing at once.
#include "game/scores.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include <gatepost/door_record.h>

#include "door/command_line.h"
#include "game/game_files.h"
#include "game/score_board.h"
#include "game/scores_file.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

ScoreRecord Result(const std::string& when, int set, int right, int questions,
                   const std::string& name) {
  return ScoreRecord{when, set, right, questions, name};
}

TEST(ScoresFile, ALineHoldsTheRecordAndReadsBack) {
  const ScoreRecord record = Result("1994-01-15 14:05:00", 3, 4, 7, "Ann\tCal\x1bler");
  const std::string line = ScoreLine(record);
  EXPECT_EQ(line, "1994-01-15 14:05:00\t3\t4\t7\tAnn Cal ler\r\n");
  const auto back = ParseScores(line);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].When, record.When);
  EXPECT_EQ(back[0].Set, 3);
  EXPECT_EQ(back[0].Right, 4);
  EXPECT_EQ(back[0].Questions, 7);
  EXPECT_EQ(back[0].Name, "Ann Cal ler");
}

struct Skipped {
  const char* name;
  std::string line;
};

void PrintTo(const Skipped& skipped, std::ostream* out) {
  *out << skipped.name;
}

class SkippedLineTest : public ::testing::TestWithParam<Skipped> {};

// Between two good lines, so that a bad one spoils nothing around it.
TEST_P(SkippedLineTest, IsPassedOverWithoutHarm) {
  const std::string good = "1994-01-15 14:05:00\t1\t8\t8\tAnn Caller\r\n";
  const std::string other = "1994-01-16 09:00:00\t2\t3\t9\tBo Diver\n";
  const auto records = ParseScores(good + GetParam().line + other);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name, "Ann Caller");
  EXPECT_EQ(records[1].Name, "Bo Diver");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SkippedLineTest,
    ::testing::Values(Skipped{"empty", "\r\n"}, Skipped{"a foreign text", "Hello, sysop!\r\n"},
                      Skipped{"four fields", "1994-01-15 14:05:00\t1\t8\t8\r\n"},
                      Skipped{"six fields", "1994-01-15 14:05:00\t1\t8\t8\tAnn\tx\r\n"},
                      Skipped{"a date of another form", "01-15-1994 14:05\t1\t8\t8\tAnn\r\n"},
                      Skipped{"set 4", "1994-01-15 14:05:00\t4\t8\t8\tAnn\r\n"},
                      Skipped{"more right than asked", "1994-01-15 14:05:00\t1\t9\t8\tAnn\r\n"},
                      Skipped{"no questions", "1994-01-15 14:05:00\t1\t0\t0\tAnn\r\n"},
                      Skipped{"21 questions", "1994-01-15 14:05:00\t1\t3\t21\tAnn\r\n"},
                      Skipped{"a sign", "1994-01-15 14:05:00\t1\t-1\t8\tAnn\r\n"},
                      Skipped{"no name", "1994-01-15 14:05:00\t1\t3\t8\t  \r\n"},
                      Skipped{"a torn line and a whole one run together",
                              "1994-01-15 14:05:00\t1\t3\t81994-01-17 10:00:00\t1\t3\t8\tCy\r\n"}),
    [](const auto& param) {
      std::string name;
      for (const char* c = param.param.name; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

TEST(ScoresFile, ALastLineWithoutItsEndIsTornAndSkipped) {
  const auto records = ParseScores(
      "1994-01-15 14:05:00\t1\t8\t8\tAnn Caller\r\n1994-01-15 14:06:00\t1\t7\t8\tBo Div");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Name, "Ann Caller");
}

// By share of right answers (7 of 8 beats 6 of 7 beats 8 of 10), then the earlier first; ten
// of the set, none of another.
TEST(ScoresFile, TheTopScoresOfASetRankByShareThenByDate) {
  std::vector<ScoreRecord> records = {
      Result("1994-01-15 10:00:00", 1, 6, 7, "six of seven"),
      Result("1994-01-15 11:00:00", 1, 7, 8, "seven of eight, later"),
      Result("1994-01-15 09:00:00", 1, 7, 8, "seven of eight, earlier"),
      Result("1994-01-15 08:00:00", 2, 9, 9, "another set"),
      Result("1994-01-15 12:00:00", 1, 8, 10, "eight of ten"),
  };
  for (int i = 0; i < 8; ++i)
    records.push_back(Result("1994-01-16 00:00:0" + std::to_string(i), 1, 0, 8, "nothing"));
  const auto top = TopScores(records, 1);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0].Name, "seven of eight, earlier");
  EXPECT_EQ(top[1].Name, "seven of eight, later");
  EXPECT_EQ(top[2].Name, "six of seven");
  EXPECT_EQ(top[3].Name, "eight of ten");
  EXPECT_EQ(top[9].When, "1994-01-16 00:00:05");
  EXPECT_EQ(TopScores(records, 3).size(), 0u);
}

// A set of fewer than five questions is too easy to top: its record is read but not ranked,
// whatever its share, and a board of such records only is an empty one.
TEST(ScoresFile, ASetOfFewerThanFiveQuestionsIsNotRanked) {
  const std::vector<ScoreRecord> records = {
      Result("1994-01-15 10:00:00", 2, 1, 1, "one of one"),
      Result("1994-01-15 10:00:01", 2, 4, 4, "four of four"),
      Result("1994-01-15 10:00:02", 2, 4, 5, "four of five"),
      Result("1994-01-15 10:00:03", 2, 3, 20, "three of twenty"),
      Result("1994-01-15 10:00:04", 3, 2, 2, "two of two"),
  };
  const auto top = TopScores(records, 2);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].Name, "four of five");
  EXPECT_EQ(top[1].Name, "three of twenty");
  EXPECT_TRUE(TopScores(records, 3).empty());
  const std::string onlyShort = PlainBulletin(ScoreBoard({records[0], records[4]}));
  EXPECT_NE(onlyShort.find("No one has finished a set yet"), std::string::npos) << onlyShort;
  EXPECT_EQ(onlyShort.find("two of two"), std::string::npos);
  const std::string board = PlainBulletin(ScoreBoard(records));
  EXPECT_EQ(board.find("No one has finished a set yet"), std::string::npos) << board;
  EXPECT_EQ(board.find("of four"), std::string::npos);
}

// Two nodes finishing sets at the same moments: every record arrives whole, and the bulletin
// written last knows them all. Each result beats the ones before it, so a bulletin made from
// an older reading would miss the best.
TEST_F(GameTest, TwoDoorsAppendingAtOnceLoseNoRecordAndLeaveTheLastBulletin) {
  constexpr int kEach = 60;
  pid_t children[2];
  for (int door = 0; door < 2; ++door) {
    children[door] = ::fork();
    ASSERT_GE(children[door], 0);
    if (children[door] == 0) {
      gatepost::Door.UserName = door == 0 ? "Ann Caller" : "Bo Diver";
      for (int i = 0; i < kEach; ++i)
        RecordFinishedSet(1, i / 3, 20);
      ::_exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string bytes = ReadFile("LAGOON.SCO");
  const auto records = ParseScores(bytes);
  ASSERT_EQ(records.size(), 2u * kEach);
  EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')), 2u * kEach);
  int ann = 0;
  for (const ScoreRecord& record : records)
    ann += record.Name == "Ann Caller" ? 1 : 0;
  EXPECT_EQ(ann, kEach);
  const std::string board = PlainBulletin(ScoreBoard(records));
  EXPECT_EQ(ReadFile("LAGOON.ASC").rfind(board, 0), 0u) << ReadFile("LAGOON.ASC");
  EXPECT_NE(board.find("19 of 20"), std::string::npos) << board;
  EXPECT_EQ(ReadFile("LAGOON.ANS").find(ReadFile("LAGOON.ASC")), std::string::npos)
      << "the ANSI bulletin is in colour";
  EXPECT_EQ(ReadFile("GATEPOST.ERR"), "");
}

struct DataFolderCase {
  std::vector<std::string> args;  // after the program's name
  const char* data;               // GATEPOST_DATA, null when not set
  std::string expected;
};

// The scores and bulletins go where every node finds them: GATEPOST_DATA, else the folder of
// the configuration file, else the current folder (a local start reads no configuration).
TEST(DataFolder, IsNamedByTheEnvironmentElseByTheConfigurationFile) {
  const DataFolderCase cases[] = {
      {{"/home/bbs/doors/lagoon.cfg", "STDIO"}, nullptr, "/home/bbs/doors"},
      {{"/home/bbs/doors/lagoon.cfg"}, "/var/lib/lagoon", "/var/lib/lagoon"},
      {{"/home/bbs/doors/lagoon.cfg"}, "", "/home/bbs/doors"},
      {{"lagoon.cfg", "SOCKET:5"}, nullptr, "."},
      {{"/lagoon.cfg"}, nullptr, "/"},
      {{"/home/bbs/doors/lagoon.cfg", "local"}, nullptr, "."},
      {{"LOCAL"}, nullptr, "."},
      {{"/usr/local/lagoon.cfg"}, nullptr, "/usr/local"},
      {{}, nullptr, "."},
  };
  for (const DataFolderCase& c : cases) {
    gatepost::SetCommandLine(c.args);
    if (c.data != nullptr) {
      ::setenv("GATEPOST_DATA", c.data, 1);
    } else {
      ::unsetenv("GATEPOST_DATA");
    }
    EXPECT_EQ(DataFolder(), c.expected) << ::testing::PrintToString(c.args);
    EXPECT_EQ(DataFilePath("LAGOON.SCO"),
              c.expected == "/" ? "/LAGOON.SCO" : c.expected + "/LAGOON.SCO");
  }
  gatepost::SetCommandLine({});
  ::unsetenv("GATEPOST_DATA");
}

TEST_F(GameTest, AFolderThatCannotBeWrittenCostsTheRecordNotTheCall) {
  ::setenv("GATEPOST_DATA", (Folder() + "/no such folder").c_str(), 1);
  RecordFinishedSet(2, 5, 9);
  ::unsetenv("GATEPOST_DATA");
  EXPECT_EQ(ReadFile("LAGOON.SCO"), "");
  const std::string log = ReadFile("GATEPOST.ERR");
  EXPECT_NE(
      log.find("\r\n  " + Folder() + "/no such folder/LAGOON.SCO: the score cannot be kept: "),
      std::string::npos)
      << log;
  // What to do: the folder, and why the game needs to write it.
  EXPECT_NE(log.find("\r\n  What to do: let the user of every node write to " + Folder() +
                     "/no such folder (GATEPOST_DATA, else the configuration file's folder): the "
                     "game keeps the scores and the bulletins there.\r\n"),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace lagoon::testing
