// The start-up's question whether the caller's terminal speaks UTF-8, asked of terminal models
// (libvterm) that draw what they receive and answer the cursor-position request as their screen
// stands: one that speaks UTF-8, one of the PC character set, one that answers nothing.
#include <poll.h>
#include <unistd.h>

#include <string>

#include <gatepost/comm.h>
#include <gatepost/door_init.h>
#include <gatepost/door_record.h>

#include "door/serial/comm_control.h"
#include "session/utf8_probe.h"
#include "tests/support/door_test.h"
#include "tests/support/read_until_quiet.h"
#include "tests/support/screen.h"
#include "tests/support/socket_pair_line.h"

namespace gatepost::testing {
namespace {

enum class Terminal { Utf8, Cp437, Silent };

// The caller's terminal at the far end of the line; it reacts while the door waits.
class TerminalModel : public FakeClock {
 public:
  explicit TerminalModel(Terminal kind) : kind_(kind) {}
  int Poll(pollfd* fds, nfds_t count, int timeoutMs) override {
    Take();
    return FakeClock::Poll(fds, count, timeoutMs);
  }
  // Draws what has arrived and answers what it was asked.
  void Take() {
    std::string bytes = ReadUntilQuiet(fd);
    received += bytes;
    if (kind_ == Terminal::Cp437) {
      screen.FeedCp437(bytes);
    } else {
      screen.Feed(bytes);
    }
    std::string replies = screen.TakeReplies();
    if (kind_ != Terminal::Silent && !replies.empty()) {
      replies = std::string(keysFirst, 'x') + replies;
      EXPECT_EQ(write(fd, replies.data(), replies.size()), static_cast<ssize_t>(replies.size()));
    }
  }

  int fd = -1;
  std::size_t keysFirst = 0;  // keys the caller types just before each answer
  Screen screen;
  std::string received;

 private:
  Terminal kind_;
};

struct ProbeCase {
  const char* name;
  Terminal terminal;
  CallerCharset word;  // UTF8 or CP437 in the tail, or neither
  bool utf8;           // the door speaks UTF-8 to the caller afterwards
  bool probed;         // the door asked with the probe character
  std::size_t keysFirst = 0;
};

class Utf8ProbeTest : public DoorTest, public ::testing::WithParamInterface<ProbeCase> {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    ResetCallerLine();
    const SocketPair ends = OpenLineOnSocketPair(false, GetParam().word);
    door_ = ends.door;
    caller_ = ends.caller;
    terminal_.fd = caller_;
    terminal_.keysFirst = GetParam().keysFirst;
    Door.LocalMode = 0;
    Door.BaudRate = "38400";
    UseClock(&terminal_);
  }
  void TearDown() override {
    ResetCallerLine();
    close(door_);
    close(caller_);
    DoorTest::TearDown();
  }

  int door_ = -1;
  int caller_ = -1;
  TerminalModel terminal_{GetParam().terminal};
};

TEST_P(Utf8ProbeTest, TheCallersTerminalDrawsTheMenuFrameAsBoxCharacters) {
  DetectAnsi();
  terminal_.Take();

  EXPECT_EQ(CallerUsesUtf8(), GetParam().utf8);
  const bool probed = terminal_.received.find("\r\xef\xbb\xbf\x1b[6n") != std::string::npos;
  EXPECT_EQ(probed, GetParam().probed);
  if (probed) {
    EXPECT_EQ(terminal_.received.substr(terminal_.received.size() - 4), "\r\x1b[K");
    EXPECT_EQ(terminal_.Now().Second, 0) << "both probes end when their answers are in";
  }
  EXPECT_EQ(terminal_.screen.Row(1), "") << "the probe leaves nothing on the screen";

  terminal_.received.clear();
  WriteString("\x1b[2;1H\xc9\xcd\xcd\xbb\r\n\xba  \xba");
  terminal_.Take();
  // A word that contradicts the terminal is obeyed all the same: the frame comes out garbled.
  const bool agreed = (GetParam().terminal == Terminal::Utf8) == GetParam().utf8;
  if (GetParam().terminal != Terminal::Silent) {
    EXPECT_EQ(terminal_.screen.Text(2, 1, 4) == "╔══╗", agreed) << terminal_.screen.Dump();
    EXPECT_EQ(terminal_.screen.Text(3, 1, 4) == "║  ║", agreed);
  }
  const bool pcBytes = terminal_.received.find("\xc9\xcd\xcd\xbb") != std::string::npos;
  EXPECT_EQ(pcBytes, !GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Utf8ProbeTest,
    ::testing::Values(
        ProbeCase{"Utf8", Terminal::Utf8, CallerCharset::Ask, true, true},
        ProbeCase{"Cp437", Terminal::Cp437, CallerCharset::Ask, false, true},
        ProbeCase{"Utf8TypingAhead", Terminal::Utf8, CallerCharset::Ask, true, true, 3000},
        ProbeCase{"Silent", Terminal::Silent, CallerCharset::Ask, false, false},
        ProbeCase{"Utf8ToldCp437", Terminal::Utf8, CallerCharset::Cp437, false, false},
        ProbeCase{"Cp437ToldUtf8", Terminal::Cp437, CallerCharset::Utf8, true, false}),
    [](const ::testing::TestParamInfo<ProbeCase>& run) { return std::string(run.param.name); });

TEST(ReportedColumn, TakesTheLastWholeCursorReport) {
  struct Case {
    std::string bytes;
    int column;  // -1: none
  } cases[] = {
      {"\x1b[1;1R", 1},   {"\x1b[12;4R", 4},
      {"x\x1b[3;2Ry", 2}, {"\x1b[1;4R\x1b[1;1R", 1},
      {"\x1b[0;0R", 0},   {"\x1b[1;R", -1},
      {"\x1b[;4R", -1},   {"\x1b[1;4", -1},
      {"1;4R", -1},       {"\x1b[1;99999999999R", 9999},
      {"", -1},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ReportedColumn(cases[i].bytes).value_or(-1), cases[i].column) << "case " << i;
}

}  // namespace
}  // namespace gatepost::testing
