#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/sysop_keys.h>

#include "door/lowlevel/clock.h"
#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

const std::string kF10 = "\x1b[21~";
const std::string kEsc = "\x1b";

// A fake clock that does things when enough waiting has passed: the sysop and the caller
// typing at given moments of a chat.
class ScriptedClock : public FakeClock {
 public:
  using FakeClock::FakeClock;
  void At(long seconds, std::function<void()> action) {
    actions_.emplace_back(seconds * 1000, std::move(action));
  }
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
    int ready = FakeClock::Poll(fds, count, timeoutMs);
    if (ready == 0) waitedMs_ += timeoutMs;
    for (auto& [when, action] : actions_) {
      if (action && waitedMs_ >= when) std::exchange(action, nullptr)();
    }
    return ready;
  }

 private:
  long waitedMs_ = 0;
  std::vector<std::pair<long, std::function<void()>>> actions_;
};

class SysopChatTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartRemoteCall();
    Door.ComPort = 1;  // the port an idle spell re-opens
    Door.UserName = "JOHN DOE";
    Door.MinutesLeft = 60;
  }
  // The call started at the given minute of the day.
  void StartClockAt(int hour, int minute) {
    scripted_.Set(LocalTime{1994, 1, 15, hour, minute, 0, 0});
    UseClock(&scripted_);
    Door.DoorStartMinutes = static_cast<std::int16_t>(hour * 60 + minute - 10);
    Door.TimeOfCallMinutes = Door.DoorStartMinutes;
  }

  ScriptedClock scripted_;
};

TEST_F(SysopChatTest, ChatAcrossMidnightGivesItsMinutesBack) {
  StartClockAt(23, 57);
  Door.ScreenOn = 0;  // the chat shows locally all the same
  Door.TimeAdjust = 3;
  // A key after midnight: the idle time counts across it, and seven silent minutes would end
  // the call.
  scripted_.At(4 * 60, [this] { TypeLocal("k"); });
  scripted_.At(7 * 60, [this] { TypeLocal(kEsc); });
  SysopChat();
  EXPECT_EQ(Door.TimeAdjust, 3 - 7);
  EXPECT_EQ(Door.ChatActive, 0);
  EXPECT_EQ(Door.ScreenOn, 0);
  EXPECT_EQ(Door.InputText, "");
  Screen caller;
  caller.FeedCp437(line->sent);
  EXPECT_EQ(caller.Row(1), "Sysop CHAT active at 23:57");
  EXPECT_EQ(caller.Row(5), "Sysop CHAT ended at 00:04") << caller.Dump();
  EXPECT_NE(console.find("Sysop CHAT ended at 00:04"), std::string::npos);
  Screen local;
  local.Feed(console);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(local.Row(row), "") << "row " << row;
}

TEST_F(SysopChatTest, BothSidesTypeLinesInLightGreenFromRowThree) {
  StartClockAt(14, 5);
  scripted_.At(2, [this] { TypeRemote("Hi sysop\r"); });
  scripted_.At(5, [this] { TypeLocal("Hello caller\r"); });
  scripted_.At(10, [this] { TypeLocal(kEsc); });
  // The chat key arrives while the game waits for a menu choice; the caller's Enter then
  // ends that choice.
  TypeLocal(kF10);
  scripted_.At(20, [this] { TypeRemote("\r"); });
  GetInput(1, 0, 0, 0);
  EXPECT_EQ(Door.InputText, "");
  EXPECT_EQ(Door.ChatActive, 0);

  Screen caller;
  caller.FeedCp437(line->sent);
  EXPECT_EQ(caller.Row(1), "Sysop CHAT active at 14:05") << caller.Dump();
  EXPECT_EQ(caller.Cell(1, 1).fg, 15);
  EXPECT_EQ(caller.Row(3), "Hi sysop") << caller.Dump();
  EXPECT_EQ(caller.Row(4), "Hello caller");
  for (int col : {1, 8})
    EXPECT_EQ(caller.Cell(3, col).fg, 10) << "column " << col;
  for (int col : {1, 12})
    EXPECT_EQ(caller.Cell(4, col).fg, 10) << "column " << col;
  EXPECT_EQ(caller.Row(5), "");
  EXPECT_EQ(caller.Row(6), "");
  EXPECT_EQ(caller.Row(7), "Sysop CHAT ended at 14:05");

  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Row(3), "Hi sysop") << local.Dump();
  EXPECT_EQ(local.Row(4), "Hello caller");
  EXPECT_EQ(local.Cell(4, 1).fg, 10);
  EXPECT_EQ(local.Row(7), "Sysop CHAT ended at 14:05");
}

// The caller's Backspace sends DEL: in chat it erases on both screens.
TEST_F(SysopChatTest, TheCallersDeleteErasesInChat) {
  StartClockAt(14, 5);
  scripted_.At(2, [this] { TypeRemote("Hi sysoq\x7fp!\r"); });
  scripted_.At(5, [this] { TypeLocal(kEsc); });
  TypeLocal(kF10);
  scripted_.At(10, [this] { TypeRemote("\r"); });
  GetInput(1, 0, 0, 0);

  Screen caller;
  caller.FeedCp437(line->sent);
  EXPECT_EQ(caller.Row(3), "Hi sysop!") << caller.Dump();
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Row(3), "Hi sysop!") << local.Dump();
}

// Whether the sysop's cursor was last shown or hidden in the console's stream.
bool LocalCursorShown(const std::string& console) {
  const std::size_t shown = console.rfind("\x1b[?25h");
  const std::size_t hidden = console.rfind("\x1b[?25l");
  if (shown == std::string::npos) return false;
  return hidden == std::string::npos || shown > hidden;
}

// With the local display switched off the cursor is hidden; the sysop still needs it to
// type in a chat, and it goes away again with the display.
TEST_F(SysopChatTest, TheSysopTypesWithAVisibleCursorAfterTheDisplayWasOff) {
  StartClockAt(14, 5);
  LocalDisplayToggle();
  ASSERT_EQ(Door.ScreenOn, 0);
  ASSERT_FALSE(LocalCursorShown(console));
  bool shownDuringChat = false;
  scripted_.At(2, [this, &shownDuringChat] {
    shownDuringChat = LocalCursorShown(console);
    TypeLocal(kEsc);
  });
  SysopChat();
  EXPECT_TRUE(shownDuringChat);
  EXPECT_EQ(Door.ScreenOn, 0);
  EXPECT_FALSE(LocalCursorShown(console));
}

TEST_F(SysopChatTest, ChatOfSomeSecondsInsideOneMinuteGivesNothingBack) {
  StartClockAt(14, 5);
  scripted_.At(30, [this] { TypeLocal(kEsc); });
  SysopChat();
  EXPECT_EQ(Door.TimeAdjust, 0);
  EXPECT_EQ(Door.ScreenOn, -1);
}

}  // namespace
}  // namespace gatepost::testing
