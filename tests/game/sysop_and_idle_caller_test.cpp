// The door waiting in play: the sysop's hot keys act during its pauses, and a caller who
// presses nothing at a menu that asks again and again is returned to the board at the idle
// limit.
#include <gtest/gtest.h>

#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/status_line.h>
#include <gatepost/time_of_day.h>

#include "game/game_flow.h"
#include "game/question_sets.h"
#include "session/door_watch.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

using gatepost::Door;

constexpr const char* kF10 = "\x1b[21~";
constexpr const char* kEsc = "\x1b";

class WaitsInPlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // What the door's start-up installs: the watch over its pauses.
    gatepost::SetDoorWatch(gatepost::WatchWhileTheDoorWaits);
    Door.UserName = "ANN CALLER";
    Door.DropFileType = gatepost::kDoorSys;
    Door.DropFilePath = Folder() + "/DOOR.SYS";
  }
};

// F10 pressed while the verdict stands: the chat opens then, not at the next question, and
// what the sysop types after it reaches the caller.
TEST_F(WaitsInPlayTest, F10DuringTheVerdictPauseOpensTheChatAtOnce) {
  const Question& question = QuestionSets().front().Questions.front();
  caller_->WhenShown("Correct!",
                     [this] { TypeLocal(std::string(kF10) + "Hello from the sysop\r" + kEsc); });
  TypeRemote(std::string(1, question.Answer));
  AskQuestion(question);

  const std::size_t verdict = Sent().find("Correct!");
  const std::size_t chat = Sent().find("Sysop CHAT active");
  const std::size_t ended = Sent().find("Sysop CHAT ended");
  ASSERT_NE(verdict, std::string::npos);
  ASSERT_NE(chat, std::string::npos) << "the chat never opened";
  ASSERT_NE(ended, std::string::npos);
  EXPECT_LT(verdict, chat);
  EXPECT_LT(chat, ended);
  EXPECT_TRUE(CallerScreenAfter(ended)->Contains("Hello from the sysop"))
      << "the sysop's typing was lost: " << CallerScreenAfter(ended)->Dump();
  // In the same second as the verdict: nothing waited for the pause to run out.
  EXPECT_EQ(SentAt(chat), SentAt(verdict));
  EXPECT_EQ(Door.ChatActive, 0);
}

// Up during a pause gives the caller five minutes at once: the status bar shows them.
TEST_F(WaitsInPlayTest, ATimeKeyDuringAPauseShowsAtOnce) {
  Door.MinutesLeft = 30;
  gatepost::UpdateTimeFields();
  const std::int16_t before = Door.MinutesRemaining;
  caller_->WhenShown("Correct!", [this] { TypeLocal("\x1b[A"); });
  const Question& question = QuestionSets().front().Questions.front();
  TypeRemote(std::string(1, question.Answer));
  AskQuestion(question);
  EXPECT_EQ(Door.TimeAdjust, -5);
  EXPECT_EQ(Door.MinutesRemaining, before + 5);
}

// The menu asks again every 160 seconds; the idle time runs on across its prompts, and at the
// limit the caller is told and sent back to the board with the drop file written back.
TEST_F(WaitsInPlayTest, ACallerWhoPressesNothingAtTheMenuIsReturnedToTheBoard) {
  const std::int32_t start = gatepost::SecondsNow();
  EXPECT_TRUE(EndsTheProgram([] { MainMenu(); }));
  EXPECT_EQ(Count("is an Invalid selection!"), 1u) << "the menu asked again once before the limit";
  const std::size_t timeout = Sent().find("Keyboard timeout after 5.0 minutes . . .");
  ASSERT_NE(timeout, std::string::npos) << Sent();
  EXPECT_EQ(SentAt(timeout) - start, 301);
  EXPECT_NE(Sent().find("Thank you for using", timeout), std::string::npos);
  const std::string written = ReadFile("DOOR.SYS");
  EXPECT_NE(written.find("ANN CALLER"), std::string::npos) << written;
}

// A key resets it: the caller who answers the menu in time is not sent away at the limit
// counted from the first prompt.
TEST_F(WaitsInPlayTest, AKeyAtTheMenuStartsTheIdleTimeAgain) {
  caller_->TypeAheadWhenShown("is an Invalid selection!", "x");
  const std::int32_t start = gatepost::SecondsNow();
  EXPECT_TRUE(EndsTheProgram([] { MainMenu(); }));
  const std::size_t timeout = Sent().find("Keyboard timeout after");
  ASSERT_NE(timeout, std::string::npos);
  EXPECT_GT(SentAt(timeout) - start, 301 + 160);
}

}  // namespace
}  // namespace lagoon::testing
