// After the sysop's chat, shell or display toggle, both screens are what they were when the
// sysop stepped in, and the caller goes on at the same prompt.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <tuple>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>

#include "door/serial/comm_control.h"
#include "io/screens_kept.h"
#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

const std::string kF5 = "\x1b[15~";
const std::string kF9 = "\x1b[20~";
const std::string kF10 = "\x1b[21~";
const std::string kEsc = "\x1b";

// A fake clock on which each wait that finds nothing to do first takes the next step: the
// sysop and the caller acting one after the other, each at a wait of the door.
class SteppingClock : public FakeClock {
 public:
  void Then(std::function<void()> step) { steps_.push_back(std::move(step)); }
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
    if (timeoutMs != 0 && !steps_.empty() && FakeClock::Poll(fds, count, 0) == 0) {
      std::function<void()> step = std::move(steps_.front());
      steps_.pop_front();
      step();
    }
    return FakeClock::Poll(fds, count, timeoutMs);
  }

 private:
  std::deque<std::function<void()>> steps_;
};

struct StepIn {
  const char* name;
  std::string keys;    // the sysop steps in
  std::string done;    // and is done
  std::string answer;  // what the caller answers meanwhile (the shell's welcome)
};

const StepIn kStepIns[] = {
    {"Chat", kF10, kEsc, ""},
    {"DisplayToggle", kF9, kF9, ""},
    {"Shell", kF5, "", "\r"},
};

class ScreenComesBack : public DoorTest,
                        public ::testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    UseClock(&stepping_);
    Door.UserName = "JOHN DOE";
    Door.MinutesLeft = 60;
    Door.DoorStartMinutes = 14 * 60;
    Door.TimeOfCallMinutes = 14 * 60;
    ::setenv("COMSPEC", "/bin/true", 1);
    utf8_ = std::get<1>(GetParam());
    if (utf8_) UseUtf8ForCaller();
    KeepCallerScreen();
    StartRemoteCall();
  }
  void TearDown() override {
    ::unsetenv("COMSPEC");
    DoorTest::TearDown();
  }

  // A menu in colours, with PC line glyphs, and the caller at its prompt.
  void DrawMenu() {
    ClearScreen(0);
    Display("\xc9\xcd\xcd LAGOON QUIZ \xcd\xcd\xbb", 14, 1, 0, 0, 0, 0, 1);
    NewLines(1);
    Display("1) Reefs   ~2)~ Atolls", 11, 0, 0, 0, 0, 0, 1);
    Display("Q) Quit", 12, 0, 1, 0, 0, 0, 1);
    NewLines(1);
    Display("Your choice: ", 15, 4);
  }

  void FeedCaller(Screen& screen, const std::string& bytes) const {
    if (utf8_) {
      screen.Feed(bytes);
    } else {
      screen.FeedCp437(bytes);
    }
  }

  // Every cell of the rows as it shows (a blank by its background only), and the cursor, as
  // they were.
  static void ExpectSame(const Screen& before, const Screen& after, int rows) {
    for (int row = 1; row <= rows; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const ScreenCell was = before.Cell(row, col);
        const ScreenCell is = after.Cell(row, col);
        const bool blank = was.text == " ";
        ASSERT_TRUE(was.text == is.text && was.bg == is.bg &&
                    (blank || (was.fg == is.fg && was.blink == is.blink)))
            << "at " << row << "," << col << "\n"
            << before.Dump() << "\n---\n"
            << after.Dump();
      }
    }
    EXPECT_EQ(after.CursorRow(), before.CursorRow());
    EXPECT_EQ(after.CursorCol(), before.CursorCol());
  }

  SteppingClock stepping_;
  bool utf8_ = false;
};

TEST_P(ScreenComesBack, BothScreensAsTheyWereAndTheSamePromptGoesOn) {
  const StepIn& stepIn = kStepIns[std::get<0>(GetParam())];
  DrawMenu();
  TypeRemote("ab");
  std::string callerBefore;
  std::string localBefore;
  std::string callerAfter;
  std::string localAfter;
  stepping_.Then([&] {
    callerBefore = line->sent;
    localBefore = console;
    TypeLocal(stepIn.keys);
  });
  stepping_.Then([&] {
    if (!stepIn.done.empty()) TypeLocal(stepIn.done);
    TypeRemote(stepIn.answer);
  });
  stepping_.Then([&] {
    callerAfter = line->sent;
    localAfter = console;
    TypeRemote("c\r");
  });
  GetInput(0, 0, 15, 4);
  EXPECT_EQ(Door.InputText, "abc");

  Screen callerWas;
  Screen callerIs;
  FeedCaller(callerWas, callerBefore);
  FeedCaller(callerIs, callerAfter);
  ASSERT_TRUE(callerWas.Contains("Your choice: ab")) << callerWas.Dump();
  {
    SCOPED_TRACE("caller");
    ExpectSame(callerWas, callerIs, 25);
  }
  Screen localWas;
  Screen localIs;
  localWas.Feed(localBefore);
  localIs.Feed(localAfter);
  ExpectSame(localWas, localIs, 23);

  // The caller's next key lands after what they had typed, in the prompt's colours.
  Screen callerEnd;
  FeedCaller(callerEnd, line->sent);
  EXPECT_TRUE(callerEnd.Contains("Your choice: abc")) << callerEnd.Dump();
  EXPECT_EQ(callerEnd.Cell(6, 16).bg, 4);
}

// A caller without ANSI cannot be given cells and positions: after the chat they get the lines
// of their screen again, down to the prompt and what they had typed.
class PlainCallerScreenComesBack : public ScreenComesBack {};

TEST_P(PlainCallerScreenComesBack, AfterChatTheLinesComeAgain) {
  Door.AnsiMode = 0;
  Door.ColorMode = 0;
  Display("LAGOON QUIZ", 7, 0, 0, 0, 0, 0, 1);
  Display("1) Reefs", 7, 0, 0, 0, 0, 0, 1);
  Display("Your choice: ", 7, 0);
  TypeRemote("ab");
  std::size_t chatEnded = 0;
  stepping_.Then([&] { TypeLocal(kF10); });
  stepping_.Then([&] { TypeLocal(kEsc); });
  stepping_.Then([&] {
    chatEnded = line->sent.size();
    TypeRemote("c\r");
  });
  GetInput(0, 0, 7, 0);
  EXPECT_EQ(Door.InputText, "abc");
  const std::string again = line->sent.substr(line->sent.rfind("Sysop CHAT ended"));
  const std::string lines = again.substr(again.find("LAGOON QUIZ"), chatEnded);
  EXPECT_EQ(lines.substr(0, lines.find('c', lines.find("ab"))),
            "LAGOON QUIZ\r\n1) Reefs\r\nYour choice: ab")
      << ::testing::PrintToString(again);
  EXPECT_EQ(again.find('\x1b'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SysopSteps, ScreenComesBack,
                         ::testing::Combine(::testing::Range(0, 3), ::testing::Bool()),
                         [](const auto& param) {
                           return std::string(kStepIns[std::get<0>(param.param)].name) +
                                  (std::get<1>(param.param) ? "Utf8" : "Cp437");
                         });

INSTANTIATE_TEST_SUITE_P(Chat, PlainCallerScreenComesBack,
                         ::testing::Combine(::testing::Values(0), ::testing::Bool()),
                         [](const auto& param) {
                           return std::string(std::get<1>(param.param) ? "Utf8" : "Cp437");
                         });

}  // namespace
}  // namespace gatepost::testing
