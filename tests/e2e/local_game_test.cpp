// A whole local call as a sysop plays it at the console: title, menu, all of set 1 with right
// and wrong answers and a key typed ahead, the score, the top scores, help, quit and the
// closing screen, then a clean exit. And a call that asks the sysop's own questions.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/pty_program.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuArt = "M A I N   M E N U";
constexpr const char* kMenuPrompt = "The Choice is Yours:";
constexpr int kWaitMs = 15000;

struct Step {
  const char* question;
  const char* keys;                   // Enter and other keys do not answer
  std::vector<const char*> feedback;  // rows 16, 17, 18
  const char* typedAhead = "";        // while the feedback stands
};

// Set 1 as the caller meets it; the keys mix right and wrong answers and keys that answer
// nothing.
const std::vector<Step> kSetOne = {
    {"Which is the largest ocean on Earth?",
     "a",
     {"Wrong!, the answer is the Pacific Ocean, the largest and deepest."}},
    {"A lagoon is kept apart from the open sea by what?",
     "A",
     {"Well done, you know your lagoons!"}},
    {"Coral reefs are built by which tiny animals?",
     "c",
     {"Yes! Reefs are the work of coral polyps!"}},
    {"Which is the largest kind of fish in the sea?",
     "b",
     {"Wrong!, the largest fish is the whale shark, a gentle plankton eater."},
     "d"},
    {"Whose expedition was the first to sail around the world?",
     "c",
     {"Wrong!, it was the expedition of Ferdinand Magellan.",
      "He was killed on the way, and Juan Sebastian Elcano",
      "brought the ship Victoria home to Spain in 1522."}},
    {"How many arms does an octopus have?", "D", {"Spot on! An octopus has eight arms!"}},
    {"The Galapagos Islands belong to which country?",
     "\r5a",
     {"Wrong!, the Galapagos Islands in the Pacific belong to Ecuador."}},
    {"What is the name of the deepest point in the ocean?",
     "d",
     {"Bravo! The Challenger Deep lies nearly 11 km down!"}},
};

TEST(LocalGame, AWholeCallFromTitleToQuit) {
  TempFolder folder(true);
  PtyProgram game({{"LOCAL"}, folder.path(), {}, false});
  Screen& screen = game.screen();

  ASSERT_TRUE(game.WaitFor("A trivia voyage across lagoons", kWaitMs)) << screen.Dump();
  EXPECT_TRUE(screen.Contains("\u2554\u2550\u2550")) << "the title is drawn in box lines";
  ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();
  EXPECT_TRUE(screen.Contains(kMenuArt));
  EXPECT_FALSE(screen.Contains("A trivia voyage")) << "the title is gone";
  EXPECT_EQ(screen.Text(20, 8, 20), kMenuPrompt);
  EXPECT_EQ(screen.Cell(20, 8).fg, 15);
  EXPECT_EQ(screen.Cell(20, 9).fg, 7);

  game.Type("1");
  for (const Step& step : kSetOne) {
    ASSERT_TRUE(game.WaitFor(step.question, kWaitMs)) << screen.Dump();
    ASSERT_TRUE(game.WaitFor("Take a ", kWaitMs)) << screen.Dump();
    EXPECT_FALSE(screen.Contains(kMenuArt));
    game.Type(step.keys);
    for (std::size_t i = 0; i < step.feedback.size(); ++i) {
      ASSERT_TRUE(game.WaitFor(step.feedback[i], kWaitMs)) << screen.Dump();
      EXPECT_NE(screen.Row(16 + static_cast<int>(i)).find(step.feedback[i]), std::string::npos)
          << screen.Dump();
    }
    game.Type(step.typedAhead);
  }
  ASSERT_TRUE(game.WaitFor("You answered 4 of 8 correctly.", kWaitMs)) << screen.Dump();
  EXPECT_FALSE(screen.Contains("Take a "));
  ASSERT_TRUE(game.WaitFor(kMenuArt, kWaitMs)) << screen.Dump();
  ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();
  EXPECT_FALSE(screen.Contains("Take a "));

  game.Type("s");
  ASSERT_TRUE(game.WaitFor("Press <ENTER> to Continue", kWaitMs)) << screen.Dump();
  EXPECT_EQ(screen.Text(7, 6, 5), "SysOp") << screen.Dump();
  EXPECT_EQ(screen.Text(7, 24, 6), "4 of 8");
  EXPECT_NE(folder.Read("LAGOON.ASC").find("4 of 8"), std::string::npos);
  game.Type("\r");
  ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();

  game.Type("h");
  ASSERT_TRUE(game.WaitFor("Press <ENTER> to Continue", kWaitMs)) << screen.Dump();
  EXPECT_TRUE(screen.Contains("How to play LAGOON QUIZ"));
  EXPECT_TRUE(screen.Contains("165 seconds"));
  EXPECT_FALSE(screen.Contains(kMenuArt));
  game.Type("\r");
  ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();
  EXPECT_FALSE(screen.Contains("Press <ENTER> to Continue"));

  game.Type("q");
  ASSERT_TRUE(game.WaitFor("Thanks for sailing with LAGOON QUIZ!", kWaitMs)) << screen.Dump();
  ASSERT_TRUE(game.WaitFor("Brought to you by:", kWaitMs)) << screen.Dump();
  EXPECT_NE(screen.Row(9).find("Local"), std::string::npos) << screen.Dump();
  EXPECT_EQ(game.WaitExit(kWaitMs), 0);
  EXPECT_TRUE(screen.Contains("Returning you to DOS")) << screen.Dump();
  EXPECT_FALSE(screen.Contains("Thank you for using"));
}

// A sysop who made set 2 a single question of the board's own.
TEST(LocalGame, TheQuestionFileInTheFolderIsWhatIsAsked) {
  TempFolder folder(true);
  std::string questions = folder.Read("QUESTIONS.TXT");
  const std::size_t set2 = questions.find("Set 2: TWO.DAT");
  const std::size_t set3 = questions.find("; ", set2);
  ASSERT_NE(set3, std::string::npos);
  questions.replace(set2, set3 - set2,
                    "Set 2: TWO.DAT\nQuestion: Which lagoon lies beside our board?\n"
                    "A: Blue Lagoon\nB: Home Lagoon\nC: Far Lagoon\nD: No lagoon\nAnswer: B\n"
                    "Right: Right: it is ours!\nWrong: ^Wrong^!, it is Home Lagoon.\n\n");
  folder.Write("QUESTIONS.TXT", questions);
  PtyProgram game({{"LOCAL"}, folder.path(), {}, false});
  Screen& screen = game.screen();
  ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();
  game.Type("2");
  ASSERT_TRUE(game.WaitFor("Which lagoon lies beside our board?", kWaitMs)) << screen.Dump();
  ASSERT_TRUE(game.WaitFor("Take a guess!", kWaitMs)) << screen.Dump();
  EXPECT_TRUE(screen.Contains("(B) Home Lagoon"));
  game.Type("b");
  ASSERT_TRUE(game.WaitFor("Right: it is ours!", kWaitMs)) << screen.Dump();
  ASSERT_TRUE(game.WaitFor("You answered 1 of 1 correctly.", kWaitMs)) << screen.Dump();
  ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();
  game.Type("q");
  EXPECT_EQ(game.WaitExit(kWaitMs), 0);
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

// The sysop's shell draws over the whole local screen, status rows included; none of it may
// stay once the door has the screen back, whether the local display is on (the screen as it
// was) or off (blank).
struct ShellCase {
  const char* name;
  bool displayOff;
};

void PrintTo(const ShellCase& shellCase, std::ostream* out) {
  *out << "local display " << shellCase.name;
}

class LocalGameShell : public ::testing::TestWithParam<ShellCase> {};

TEST_P(LocalGameShell, LeavesNothingOfTheShellBehind) {
  TempFolder folder(true);
  const std::string shell =
      folder.Write("shell.sh",
                   "#!/bin/sh\nfor n in $(seq 1 30); do echo \"shell line $n\"; done\n"
                   "echo done > shell.ran\n");
  ::chmod(shell.c_str(), 0755);
  PtyProgram game({{"LOCAL"}, folder.path(), {"SHELL=" + shell, "COMSPEC="}, false});
  Screen& screen = game.screen();
  ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();

  if (GetParam().displayOff) game.Type("\x1b[20~");  // F9
  game.Type("\x1b[15~");                             // F5
  // The door has the screen back once the shell has ended and the terminal is quiet again.
  for (int waited = 0; waited < kWaitMs && folder.Read("shell.ran").empty(); waited += 100)
    game.Pump(100);
  game.Pump(500);
  if (GetParam().displayOff) {
    for (int row = 1; row <= 25; ++row)
      EXPECT_EQ(screen.Row(row), "") << "row " << row << "\n" << screen.Dump();
  } else {
    // The menu as the shell found it.
    ASSERT_TRUE(game.WaitFor(kMenuPrompt, kWaitMs)) << screen.Dump();
    EXPECT_FALSE(screen.Contains("shell line")) << screen.Dump();
    EXPECT_EQ(screen.Text(25, 60, 9), "HOME=Help") << screen.Dump();
  }
  EXPECT_NE(game.output().find("shell line 30"), std::string::npos) << "the shell ran";
  EXPECT_NE(game.output().find("Type EXIT to return to the caller."), std::string::npos);
  EXPECT_EQ(folder.Read("shell.ran"), "done\n");
  game.Type("\x1b[19~");  // F8
  EXPECT_EQ(game.WaitExit(kWaitMs), 0);
}

INSTANTIATE_TEST_SUITE_P(LocalDisplay, LocalGameShell,
                         ::testing::Values(ShellCase{"On", false}, ShellCase{"Off", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace gatepost::testing
