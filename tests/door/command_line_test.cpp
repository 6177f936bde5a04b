/*
 * Checks that the command tail is the stored arguments joined by single blanks, and that LOCAL is
 * found in any letter case only as a whole word, whether it is an argument of its own or a word
 * inside one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/command_line.h"

namespace gatepost {
namespace {

TEST(CommandLine, TheTailIsTheArgumentsJoinedByBlanks) {
  SetCommandLine({"/bbs/lagoon.cfg", "/5", "STDIO"});
  EXPECT_EQ(CommandTail(), "/bbs/lagoon.cfg /5 STDIO");
  SetCommandLine({});
  EXPECT_EQ(CommandTail(), "");
}

TEST(CommandLine, LocalCountsOnlyAsAWholeWord) {
  struct Case {
    std::vector<std::string> args;
    bool local;
  } cases[] = {
      {{"LOCAL"}, true},
      {{"local"}, true},
      {{"/bbs/lagoon.cfg", "LoCaL"}, true},
      {{"/bbs/lagoon.cfg LOCAL"}, true},
      {{"/usr/local/bbs/lagoon.cfg"}, false},
      {{"C:\\LOCALBBS\\GAME.CFG"}, false},
      {{"LOCALLY"}, false},
      {{}, false},
  };
  // Each case replaces the stored arguments. The reset after the loop leaves no arguments behind
  // for later tests.
  for (const Case& c : cases) {
    SetCommandLine(c.args);
    EXPECT_EQ(CommandTailHasLocal(), c.local) << CommandTail();
  }
  SetCommandLine({});
}

}  // namespace
}  // namespace gatepost
