// A caller's name reaches the scores file, the bulletins and other callers' screens without a
// byte a terminal could take for a C1 control.
#include "game/plain_letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <gatepost/door_record.h>

#include "game/scores.h"
#include "game/scores_file.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

bool HasC1Byte(const std::string& bytes) {
  return std::any_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte <= 0x9F;
  });
}

TEST(PlainLetters, TheSharedBytesBecomeLookAlikes) {
  struct Case {
    std::string name;
    std::string plain;
  } cases[] = {
      {"Ann Caller", "Ann Caller"},
      {"M\x81ller", "Muller"},
      {"\x80"
       "a\x87"
       "ao \x8f"
       "se \x9a"
       "ber",
       "Cacao Ase Uber"},
      {"\x9d"
       "0;title\x9c",
       "Y0;titleL"},
      {"\x9b"
       "2J\x90"
       "q\x98\x9e\x9f",
       "c2JEqyPf"},
      {"\xa4"
       "and\xe1",
       "\xa4"
       "and\xe1"},  // ñ and ß stay: no control shares their bytes
  };
  for (const Case& c : cases)
    EXPECT_EQ(WithPlainLetters(c.name), c.plain) << c.plain;
}

// Stored, read back (old lines too) and put into the bulletins as plain letters.
TEST_F(GameTest, ANameIsKeptWithoutC1Bytes) {
  WriteFile("LAGOON.SCO",
            "1994-01-15 14:05:00\t1\t3\t8\tOld \x9d"
            "0;x\x9c\r\n");
  gatepost::Door.UserName =
      "J\x81rgen \x9b"
      "31m";
  RecordFinishedSet(2, 7, 8);
  const std::string stored = ReadFile("LAGOON.SCO");
  EXPECT_NE(stored.find("\tJurgen c31m\r\n"), std::string::npos) << stored;
  const auto records = ParseScores(stored);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Name, "Old Y0;xL");
  for (const char* name : {"LAGOON.ANS", "LAGOON.ASC"}) {
    const std::string bulletin = ReadFile(name);
    EXPECT_NE(bulletin.find("Jurgen"), std::string::npos) << name;
    EXPECT_FALSE(HasC1Byte(bulletin)) << name;
  }
}

}  // namespace
}  // namespace lagoon::testing
