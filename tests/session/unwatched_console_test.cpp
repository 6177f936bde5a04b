// The sysop's console of a remote call with no terminal of its own and nobody attached is
// neither drawn nor kept; a terminal that attaches later is shown, cell by cell, the screen a
// console followed all along shows, and once the last terminal has gone nobody follows it again.
// Drawing that keeps coming reaches the terminals in batches.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/status_line.h>
#include <gatepost/sysop_keys.h>

#include "door/lowlevel/local_console.h"
#include "door/lowlevel/wait.h"
#include "door/platform.h"
#include "door/seat/run_folder.h"
#include "door/seat/screen_model.h"
#include "door/seat/seat_protocol.h"
#include "door/seat/sysop_seat.h"
#include "door/serial/comm_control.h"
#include "io/local_display.h"
#include "io/screens_kept.h"
#include "session/session_hooks.h"
#include "tests/support/door_test.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

using Drawing = std::function<void()>;

void Menu() {
  ClearScreen(0);
  Display("\xc9\xcd\xcd LAGOON QUIZ \xcd\xcd\xbb", 14, 1, 0, 0, 2, 20, 1);
  NewLines(1);
  Display("1) Reefs   ~2)~ Atolls", 11, 0, 0, 0, 0, 0, 1);
  Display("Q) Quit", 12, 0, 1, 0, 0, 0, 1);
  Display("Your choice: ", 15, 4, 0, 0, 20, 8);
}

class UnwatchedConsole : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    ::setenv("GATEPOST_RUN_DIR", (Folder() + "/run").c_str(), 1);
  }
  void TearDown() override {
    CloseSysopSeat();
    ::unsetenv("GATEPOST_RUN_DIR");
    DoorTest::TearDown();
  }

  // A remote call begun as RunDoor and DoorInit begin one, on a console with no terminal.
  // Followed: as where the console cannot be drawn again (kept from the start); otherwise
  // drawn again from the door's record when a terminal attaches.
  void StartCall(
      bool followed, const std::function<void()>& call = [] {}) {
    CloseSysopSeat();
    console_ = std::make_unique<LocalConsole>();
    Platform platform = CurrentPlatform();
    platform.console = console_.get();
    ResetRun(std::move(platform));
    InstallSessionHooks();
    auto memory = std::make_unique<MemoryLine>();
    line = memory.get();
    UseCallerLine(std::move(memory));
    clock.Set(LocalTime{1994, 1, 15, 14, 5, 0, 0});
    KeepConsoleForSeat(
        *console_, followed ? ConsoleRedraw{}
                            : ConsoleRedraw{LocalDisplayCanBeDrawnAgain, DrawLocalDisplayAgain});
    StartHourLongRemoteCall();
    Door.CrLf = "\r\n";
    Door.NodeNumber = 1;
    Door.UserName = "ANN CALLER";
    Door.DoorTitle = "LAGOON QUIZ";
    KeepCallerScreen();
    call();
    OpenSysopSeat();
  }

  // Connects and says hello as gatepost-sysop does; the door serves it at its waits.
  int Connect() {
    const int fd = ConnectSocket(Folder() + "/run/" + NodeSocketName(1));
    EXPECT_GE(fd, 0);
    const std::string hello = EncodeSeatMessage(SeatMessage::kHello, SeatHelloPayload('A'));
    EXPECT_EQ(::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(hello.size()));
    return fd;
  }

  // The screen a terminal attaching now is given.
  std::string Attach(int& fd) {
    fd = Connect();
    SeatReader reader;
    SeatFrame frame;
    for (int turn = 0; turn < 50; ++turn) {
      WaitFor(kWatchTimeOnly, 1);
      char buffer[65536];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got > 0) reader.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
      while (reader.Next(frame) == SeatReader::Result::kMessage) {
        if (frame.type == SeatMessage::kOutput) return frame.payload;
      }
    }
    ADD_FAILURE() << "no screen came";
    return "";
  }

  // The drawing a terminal has been sent since it last looked; drawingMessages_ counts the
  // messages it came in.
  std::string Received(int fd) {
    SeatReader& reader = readers_[fd];
    char buffer[65536];
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
      reader.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
    std::string drawing;
    SeatFrame frame;
    drawingMessages_ = 0;
    while (reader.Next(frame) == SeatReader::Result::kMessage) {
      if (frame.type != SeatMessage::kOutput) continue;
      drawing += frame.payload;
      ++drawingMessages_;
    }
    return drawing;
  }

  // The door notices the terminal has gone at its next wait.
  void Detach(int fd) {
    ::close(fd);
    for (int turn = 0; turn < 5; ++turn)
      WaitFor(kWatchTimeOnly, 1);
  }

  // What a terminal attaching after the drawing is shown, the console followed or not.
  std::string ScreenAfter(const Drawing& draw, bool followed) {
    StartCall(followed);
    draw();
    if (!followed) {
      EXPECT_FALSE(console_->Drawn());
      EXPECT_EQ(KeptConsoleScreen(), nullptr);
    }
    int fd = -1;
    std::string replay = Attach(fd);
    Detach(fd);
    return replay;
  }

  std::unique_ptr<LocalConsole> console_;
  std::map<int, SeatReader> readers_;
  int drawingMessages_ = 0;
};

void ExpectSameScreen(const std::string& followed, const std::string& drawnAgain,
                      const std::string& name) {
  Screen expected;
  expected.Feed(followed);
  Screen shown;
  shown.Feed(drawnAgain);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const ScreenCell a = expected.Cell(row, col);
      const ScreenCell b = shown.Cell(row, col);
      ASSERT_TRUE(a.text == b.text && a.bg == b.bg && a.fg == b.fg && a.blink == b.blink)
          << name << " at " << row << "," << col << "\n"
          << expected.Dump() << "\n---\n"
          << shown.Dump();
    }
  }
  EXPECT_EQ(shown.CursorRow(), expected.CursorRow()) << name;
  EXPECT_EQ(shown.CursorCol(), expected.CursorCol()) << name;
}

TEST_F(UnwatchedConsole, ALatecomerIsShownWhatAFollowedConsoleShows) {
  struct Case {
    const char* name;
    Drawing draw;
  } cases[] = {
      {"a menu in colours", Menu},
      {"a line typed and rubbed out",
       [this] {
         Menu();
         TypeRemote("Ahoy\x7f\x7fwxyz\r");
         GetInput(20, 0, 14, 1);
       }},
      {"the sysop's legend",
       [] {
         Menu();
         SysopHelpLine();
       }},
      {"the display put back",
       [] {
         Menu();
         LocalDisplayToggle();
         Display("Meanwhile", 10, 0, 0, 0, 5, 5, 1);
         LocalDisplayToggle();
       }},
  };
  for (const Case& c : cases) {
    const std::string followed = ScreenAfter(c.draw, true);
    const std::string drawnAgain = ScreenAfter(c.draw, false);
    ExpectSameScreen(followed, drawnAgain, c.name);
  }
}

TEST_F(UnwatchedConsole, OnceTheLastTerminalLeavesNobodyFollowsItAgain) {
  StartCall(false);
  Menu();
  int first = -1;
  int second = -1;
  Attach(first);
  Attach(second);
  EXPECT_TRUE(console_->Drawn());
  EXPECT_NE(KeptConsoleScreen(), nullptr);
  Detach(first);
  EXPECT_TRUE(console_->Drawn()) << "one terminal is still attached";
  Detach(second);
  EXPECT_FALSE(console_->Drawn());
  EXPECT_EQ(KeptConsoleScreen(), nullptr);

  // Drawn on meanwhile, the next latecomer still gets the whole screen.
  Display("Later", 13, 0, 0, 0, 21, 1, 1);
  int third = -1;
  const std::string drawnAgain = Attach(third);
  Detach(third);
  const std::string followed = ScreenAfter(
      [] {
        Menu();
        Display("Later", 13, 0, 0, 0, 21, 1, 1);
      },
      true);
  ExpectSameScreen(followed, drawnAgain, "drawn on meanwhile");
}

// Where the console's screen cannot be drawn again from the door's record, it is followed
// from the start as before.
TEST_F(UnwatchedConsole, IsFollowedAllAlongWhereItCannotBeDrawnAgain) {
  struct Case {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"a local call", [] { Door.LocalMode = 1; }},
      {"a caller without ANSI", [] { Door.AnsiMode = 0; }},
      {"the display off", [] { Door.ScreenOn = 0; }},
  };
  for (const Case& c : cases) {
    StartCall(false, c.make);
    LookAwayFromConsole();
    Display("Ahoy", 15, 0, 0, 0, 3, 3, 1);
    EXPECT_TRUE(console_->Drawn()) << c.name;
    EXPECT_NE(KeptConsoleScreen(), nullptr) << c.name;
  }
}

// The door's own cursor and the caller's bytes do not depend on whether the console is
// followed: a rub-out steps back over the line's start either way.
TEST_F(UnwatchedConsole, TheDoorsCursorIsTheSameFollowedOrNot) {
  std::string sent[2];
  int rows[2] = {};
  int cols[2] = {};
  for (bool followed : {true, false}) {
    StartCall(followed);
    Display("Name: ", 15, 0, 0, 0, 7, 74);
    TypeRemote("abcdefghij" + std::string(10, '\x7f') + "z\r");
    GetInput(12, 1, 14, 0);
    EXPECT_EQ(Door.InputText, "z");
    sent[followed] = line->sent;
    rows[followed] = Door.CursorRow;
    cols[followed] = Door.CursorCol;
  }
  EXPECT_EQ(sent[0], sent[1]);
  EXPECT_EQ(rows[0], rows[1]);
  EXPECT_EQ(cols[0], cols[1]);
}

// The first drawing after a quiet spell goes at once; what follows it within a few milliseconds
// is held and sent together at the next wait, or with drawing that comes once half that time
// is over, so a fast typist costs a send per batch.
TEST_F(UnwatchedConsole, DrawingThatKeepsComingReachesTerminalsInBatches) {
  StartCall(false);
  Menu();
  int fd = -1;
  Attach(fd);
  // The colour the menu left set goes out with the first text.
  console_->WriteText(" ");
  WaitFor(kWatchTimeOnly, 50);
  Received(fd);

  console_->WriteText("A");
  EXPECT_EQ(Received(fd), "A") << "after a quiet spell, at once";
  console_->WriteText("B");
  console_->WriteText("C");
  EXPECT_EQ(Received(fd), "") << "held";
  const LocalTime before = clock.Now();
  WaitFor(kWatchTimeOnly, 50);
  EXPECT_EQ(Received(fd), "BC");
  EXPECT_EQ(drawingMessages_, 1) << "held drawing goes as one message";
  EXPECT_EQ(MillisecondsBetween(before, clock.Now()), 50) << "the wait still lasts its time";

  console_->WriteText("D");
  EXPECT_EQ(Received(fd), "D") << "the batch went out 40 ms ago";
  console_->WriteText("E");
  const std::string screenful(5000, 'x');
  console_->WriteText(screenful);
  EXPECT_EQ(Received(fd), "E" + screenful) << "a screenful is not held";

  // A caller still typing: drawing half a batch's time after the last send takes the held
  // along, before the batch's timer would wake the door for it.
  WaitFor(kWatchTimeOnly, 50);
  console_->WriteText("K");
  EXPECT_EQ(Received(fd), "K");
  clock.Advance(2);
  console_->WriteText("L");
  clock.Advance(2);
  console_->WriteText("M");
  EXPECT_EQ(Received(fd), "") << "held while the last send is recent";
  clock.Advance(1);
  console_->WriteText("N");
  EXPECT_EQ(Received(fd), "LMN") << "half the batch's time on, at once";

  WaitFor(kWatchTimeOnly, 50);
  console_->WriteText("F");
  EXPECT_EQ(Received(fd), "F");
  console_->WriteText("G");
  CloseSysopSeat();
  EXPECT_EQ(Received(fd), "G") << "what is held goes before the seat closes";
  ::close(fd);
}

// A terminal that attaches while drawing is held is shown it once, in the screen it is given.
TEST_F(UnwatchedConsole, ALatecomerIsNotSentTheHeldDrawingAgain) {
  StartCall(false);
  Menu();
  int first = -1;
  Attach(first);
  console_->WriteText(" ");
  WaitFor(kWatchTimeOnly, 50);
  Received(first);
  console_->WriteText("H");
  console_->WriteText("I");
  ASSERT_EQ(Received(first), "H");

  int second = -1;
  const std::string replay = Attach(second);
  WaitFor(kWatchTimeOnly, 50);
  EXPECT_EQ(Received(first), "I");
  EXPECT_EQ(Received(second), "") << "the screen it was given shows the I already";
  Screen shown;
  shown.Feed(replay);
  const ScreenModel& kept = *KeptConsoleScreen();
  EXPECT_EQ(shown.Cell(kept.CursorRow(), kept.CursorCol() - 1).text, "I");
  Detach(first);
  Detach(second);
}

}  // namespace
}  // namespace gatepost::testing
