// "S" at the menu: the board's top scores, the ten best of each set, until the caller's key.
#include <gtest/gtest.h>

#include <string>

#include <gatepost/door_record.h>

#include "game/game_flow.h"
#include "game/scores.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

using gatepost::Door;

constexpr const char* kMenuArt = "M A I N   M E N U";
constexpr int kSetColumns[] = {6, 31, 56};

TEST_F(GameTest, TopScoresWithoutAnyScoreSaySoAndWaitForAKey) {
  TypeRemote("s\rq");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  ASSERT_EQ(KeysTaken(), 3u);
  auto board = CallerScreenAtKey(1);
  EXPECT_FALSE(board->Contains(kMenuArt)) << board->Dump();
  EXPECT_TRUE(board->Contains("Top Scores"));
  for (int column : kSetColumns) {
    EXPECT_EQ(board->Text(7, column, 13), "no scores yet") << board->Dump();
  }
  EXPECT_TRUE(board->Contains("No one has finished a set yet: be the first!"));
  EXPECT_NE(board->Row(23).find("Press <ENTER> to Continue"), std::string::npos);
  auto menu = CallerScreenAtKey(2);
  EXPECT_TRUE(menu->Contains(kMenuArt));
  EXPECT_FALSE(menu->Contains("no scores yet")) << menu->Dump();
}

// Twelve results of set 1 among torn and foreign lines, two of set 3: set 1 shows its ten best
// in order, with the names cut to their column and shown as typed.
TEST_F(GameTest, TopScoresFromAFullFileShowTheTenBestOfEachSet) {
  std::string file = "a line some other program left\r\n";
  for (int i = 0; i < 12; ++i) {
    file += "1994-01-1" + std::to_string(i % 10) + " 10:00:00\t1\t" + std::to_string(i % 9) +
            "\t8\tCaller " + std::string(1, static_cast<char>('A' + i)) + "\r\n";
  }
  file += "1994-01-15 10:00:00\t3\t7\t7\tA ~very~ long caller name\r\n";
  file += "1994-01-15 11:00:00\t3\t1\t7\tBo\n";
  file += "1994-01-15 12:00:00\t2\t9\t9\tTorn Off";
  WriteFile("LAGOON.SCO", file);
  TypeRemote("S\rq");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  auto board = CallerScreenAtKey(1);
  // Set 1: I (8 of 8), H (7 of 8) ... down to K and B (1 of 8), the earlier first; A and J
  // (0 of 8) are not among them.
  const char* expected[] = {"Caller I", "Caller H", "Caller G", "Caller F", "Caller E",
                            "Caller D", "Caller L", "Caller C", "Caller K", "Caller B"};
  for (int rank = 0; rank < 10; ++rank) {
    EXPECT_EQ(board->Text(7 + rank, 6, 8), expected[rank]) << board->Dump();
  }
  EXPECT_EQ(board->Text(7, 2, 3), " 1.");
  EXPECT_EQ(board->Text(16, 2, 3), "10.");
  EXPECT_EQ(board->Text(7, 24, 6), "8 of 8");
  EXPECT_EQ(board->Text(13, 24, 6), "2 of 8");
  EXPECT_EQ(board->Text(15, 24, 6), "1 of 8");
  EXPECT_FALSE(board->Contains("Caller A"));
  EXPECT_EQ(board->Text(7, 31, 13), "no scores yet");
  EXPECT_FALSE(board->Contains("Torn Off"));
  EXPECT_EQ(board->Text(7, 56, 15), "A ~very~ long c");
  EXPECT_EQ(board->Text(7, 74, 6), "7 of 7");
  EXPECT_EQ(board->Text(8, 56, 2), "Bo");
  EXPECT_FALSE(board->Contains("No one has finished"));
}

// The end of a set as the caller lives it: the score, then the set on the board and in the
// bulletins.
TEST_F(GameTest, AFinishedSetStandsOnTheBoardAndInTheBulletins) {
  Door.UserName = "Ann Caller";
  TypeRemote("3" + std::string(7, 'd') + "s\rq");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  ASSERT_EQ(KeysTaken(), 11u);
  auto board = CallerScreenAtKey(9);
  EXPECT_EQ(board->Text(7, 56, 10), "Ann Caller") << board->Dump();
  EXPECT_EQ(board->Text(7, 74, 6), "4 of 7");
  EXPECT_EQ(board->Cell(7, 56).fg, 15);
  EXPECT_EQ(board->Cell(7, 79).fg, 14);

  const auto records = ParseScores(ReadFile("LAGOON.SCO"));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Set, 3);
  EXPECT_EQ(records[0].Right, 4);
  EXPECT_EQ(records[0].Questions, 7);
  EXPECT_EQ(records[0].When.substr(0, 11), "1994-01-15 ");
  const std::string plain = ReadFile("LAGOON.ASC");
  EXPECT_NE(plain.find("Ann Caller"), std::string::npos) << plain;
  EXPECT_NE(plain.find("4 of 7\r\n"), std::string::npos);
  EXPECT_NE(plain.find("Updated 01-15-1994 at 14:"), std::string::npos);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  const std::string ansi = ReadFile("LAGOON.ANS");
  EXPECT_NE(ansi.find("\x1b[0;1;37;40mAnn Caller"), std::string::npos) << ansi;
  EXPECT_NE(ansi.find("\x1b[0;1;33;40m4 of 7"), std::string::npos);
}

}  // namespace
}  // namespace lagoon::testing
