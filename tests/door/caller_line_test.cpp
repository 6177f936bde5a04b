// The comm operations over real lines: a socketpair (an inherited socket) and a
// pseudo-terminal (a board's pty), the door on one end and the caller on the other.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <gatepost/comm.h>

#include "door/serial/comm_control.h"
#include "door/serial/hangup_signal.h"
#include "tests/support/read_until_quiet.h"

namespace gatepost {
namespace {

// Picks the far end that each instance of the suite runs against: one end of a socketpair, or the
// master side of a pseudo-terminal.
enum class Far { Socket, Terminal };

// Counts calls of the carrier-event handler bound in SetUp. SetUp zeroes it, so each test counts
// from zero.
int handlerRuns = 0;
void CountHandlerRun() {
  ++handlerRuns;
}

class CallerLineTest : public ::testing::TestWithParam<Far> {
 protected:
  // State from any earlier test is reset first. Then the pair is made, the door's end is chosen as
  // the line and the line is opened. The carrier handler is bound and enabled only after that.
  void SetUp() override {
    ResetComm();
    ClearHangupSignal();
    handlerRuns = 0;
    if (GetParam() == Far::Socket) {
      int ends[2];
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
      door_ = ends[0];
      far_ = ends[1];
    } else {
      // openpty fills its first argument with the master, so the caller holds the master and the
      // door holds the terminal side.
      ASSERT_EQ(openpty(&far_, &door_, nullptr, nullptr, nullptr), 0);
    }
    // Both kinds of far end hand the door its descriptor under the same Socket line choice.
    SetLineChoice(LineChoice{LineChoice::Kind::Socket, door_, false});
    // If OpenComm fails, the assertion message carries the text from CommOpenError.
    ASSERT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0) << CommOpenError();
    BindCarrierEvent(CountHandlerRun);
    EnableCarrierEvent(true);
  }

  // far_ is -1 once CallerHangsUp has closed it, so it is not closed twice. The door never closes
  // the descriptor it was handed (see HandedOverDescriptorStaysTheBoards), so door_ is closed
  // here.
  void TearDown() override {
    ResetComm();
    ClearHangupSignal();
    SetLineChoice(LineChoice{});
    if (far_ >= 0) close(far_);
    close(door_);
  }

  void CallerTypes(const std::string& bytes) {
    // The whole string must go out in one write; a short write fails the test.
    ASSERT_EQ(write(far_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Waits (bounded) until the door's side can read, then asks CharsWaiting.
  int CharsWaitingOnceArrived() {
    // CommPollFd gives -1 when there is nothing to poll for, as when bytes are already held or the
    // line is closed. In that case CharsWaiting is asked without waiting.
    pollfd readable{CommPollFd(), POLLIN, 0};
    if (readable.fd >= 0) poll(&readable, 1, 5000);
    return CharsWaiting();
  }

  // Reads in chunks until count bytes are in. It stops early on a 5-second poll timeout, end of
  // file or an error, so a shortfall shows as a shorter string instead of a hang.
  std::string CallerReads(std::size_t count) {
    std::string got;
    char bytes[4096];
    while (got.size() < count) {
      pollfd readable{far_, POLLIN, 0};
      if (poll(&readable, 1, 5000) <= 0) break;
      ssize_t n = read(far_, bytes, sizeof bytes);
      if (n <= 0) break;
      got.append(bytes, static_cast<std::size_t>(n));
    }
    return got;
  }

  // Whatever the caller's side holds now.
  std::string CallerReadsNow() { return testing::ReadUntilQuiet(far_); }

  // Closing the far end is the hangup.
  void CallerHangsUp() {
    close(far_);
    far_ = -1;
  }

  int door_ = -1;
  int far_ = -1;
};

// ESC sequences, CR/LF, the XON/XOFF bytes 0x13 and 0x11, and high bytes all pass in both
// directions untouched. Ctrl-C (0x03) from the caller neither runs the handler nor latches a
// carrier loss.
TEST_P(CallerLineTest, BytesGoBothWaysUnchanged) {
  const std::string fromDoor = "\x1b[2J\r\nHello\n\x13\x11\xff\x80";
  WriteString(fromDoor);
  EXPECT_EQ(CallerReads(fromDoor.size()), fromDoor);

  CallerTypes("a\r\x03\x13\xfe");
  // CharsWaiting reports 1 while anything is held, not a count. The loop reads until it falls to
  // 0.
  ASSERT_EQ(CharsWaitingOnceArrived(), 1);
  std::string read;
  while (CharsWaiting() == 1)
    read += static_cast<char>(ReadChar());
  EXPECT_EQ(read, "a\r\x03\x13\xfe");
  EXPECT_EQ(handlerRuns, 0);
  EXPECT_FALSE(CarrierLostLatched());
}

// With nothing received, ReadChar does not block: it returns 0 at once. The door's own descriptor
// is the one to poll.
TEST_P(CallerLineTest, ReadCharGivesZeroAtOnceWhenNothingWaits) {
  EXPECT_EQ(CharsWaiting(), 0);
  EXPECT_EQ(ReadChar(), 0);
  EXPECT_EQ(CommPollFd(), door_);
  EXPECT_EQ(CarrierAbsent(), 0);
}

// After ESC (27) is read, FlushInput drops the rest of the "[12;40R" report. Only bytes typed
// afterwards are read.
TEST_P(CallerLineTest, FlushInputDropsEverythingReceived) {
  CallerTypes("\x1b[12;40R");
  ASSERT_EQ(CharsWaitingOnceArrived(), 1);
  EXPECT_EQ(ReadChar(), 27);
  FlushInput();
  EXPECT_EQ(CharsWaiting(), 0);
  CallerTypes("Q");
  ASSERT_EQ(CharsWaitingOnceArrived(), 1);
  EXPECT_EQ(ReadChar(), 'Q');
}

// While the door still holds an unread byte, CommPollFd is -1, so no wait is needed. It returns to
// door_ once the held bytes are used up.
TEST_P(CallerLineTest, BufferedBytesNeedNoWait) {
  CallerTypes("AB");
  ASSERT_EQ(CharsWaitingOnceArrived(), 1);
  // One write arrives in one piece: the second byte is held by the door, no wait needed.
  EXPECT_EQ(ReadChar(), 'A');
  EXPECT_EQ(CommPollFd(), -1);
  EXPECT_EQ(ReadChar(), 'B');
  EXPECT_EQ(CommPollFd(), door_);
}

// Over a million bytes is more than the kernel buffers hold, so WriteString must wait for the
// caller to drain them. EXPECT_TRUE keeps a mismatch from printing both megabyte strings.
TEST_P(CallerLineTest, LongOutputWaitsForTheCallerAndLosesNothing) {
  std::string text;
  for (int i = 0; text.size() < 1'000'000; ++i)
    text += "line " + std::to_string(i) + "\r\n";
  std::string received;
  // The reader thread starts before WriteString. On one thread the write would wait forever with
  // nobody reading.
  std::thread caller([&] { received = CallerReads(text.size()); });
  WriteString(text);
  caller.join();
  EXPECT_TRUE(received == text) << received.size() << " of " << text.size() << " bytes";
  EXPECT_FALSE(CarrierLostLatched());
}

// A hangup seen by CharsWaiting latches the carrier loss and runs the handler once. Later checks
// and writes do not run it again, and the line stops offering a descriptor to poll.
TEST_P(CallerLineTest, HangingUpIsSeenByCharsWaitingAndActedOnOnce) {
  CallerHangsUp();
  EXPECT_EQ(CharsWaiting(), 0);
  EXPECT_TRUE(CarrierLostLatched());
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_EQ(CarrierAbsent(), 1);
  EXPECT_EQ(CharsWaiting(), 0);
  WriteString("still there?");
  EXPECT_EQ(handlerRuns, 1);
  EXPECT_EQ(CommPollFd(), -1);
}

TEST_P(CallerLineTest, HangingUpIsSeenByWriteString) {
  CallerHangsUp();
  WriteString("Thank you for calling");
  EXPECT_TRUE(CarrierLostLatched());
  EXPECT_EQ(handlerRuns, 1);
}

// A loss latched while the event is disabled does not run the handler. Re-enabling it runs nothing
// either; the handler runs at the next comm step, here a WriteString.
TEST_P(CallerLineTest, LatchedWhileDisabledIsActedOnAtTheNextStep) {
  EnableCarrierEvent(false);
  CallerHangsUp();
  WriteString("ATH1\r\n");
  EXPECT_TRUE(CarrierLostLatched());
  EXPECT_EQ(handlerRuns, 0);
  EnableCarrierEvent(true);
  EXPECT_EQ(handlerRuns, 0);
  WriteString("x");
  EXPECT_EQ(handlerRuns, 1);
}

// A noted hangup signal alone, with the far end still open, makes the carrier absent and runs the
// handler once.
TEST_P(CallerLineTest, HangupSignalMeansTheCallerIsGone) {
  NoteHangupSignal();
  EXPECT_EQ(CarrierAbsent(), 1);
  EXPECT_EQ(CharsWaiting(), 0);
  EXPECT_EQ(handlerRuns, 1);
}

// A closed line ignores writes and reads and reports no carrier loss, yet CallerLineHeld shows the
// descriptor is kept. A second CloseComm is harmless. After reopening, the 'k' typed meanwhile is
// still waiting, and the empty CallerReadsNow shows the text written while closed never reached
// the caller.
TEST_P(CallerLineTest, ClosedLineDoesNothing) {
  CloseComm();
  EXPECT_FALSE(CommOpen());
  EXPECT_TRUE(CallerLineHeld());
  WriteString("nobody hears this");
  CallerTypes("k");
  EXPECT_EQ(CharsWaiting(), 0);
  EXPECT_EQ(ReadChar(), 0);
  EXPECT_EQ(CarrierAbsent(), 0);
  EXPECT_EQ(CommPollFd(), -1);
  CloseComm();
  // Reopened, the same descriptor carries the call on; what came meanwhile is still there.
  ASSERT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0);
  ASSERT_EQ(CharsWaitingOnceArrived(), 1);
  EXPECT_EQ(ReadChar(), 'k');
  EXPECT_EQ(CallerReadsNow(), "");
}

// WatchCarrier runs nothing while the caller is there. After the hangup, two calls run the handler
// just once.
TEST_P(CallerLineTest, LongPauseNoticesTheCallerGoing) {
  WatchCarrier();
  EXPECT_EQ(handlerRuns, 0);
  CallerHangsUp();
  WatchCarrier();
  WatchCarrier();
  EXPECT_EQ(handlerRuns, 1);
}

// After CloseComm and ReleaseComm, door_ is still a valid descriptor (F_GETFD succeeds), and it
// still carries bytes to the caller.
TEST_P(CallerLineTest, HandedOverDescriptorStaysTheBoards) {
  CloseComm();
  ReleaseComm();
  EXPECT_FALSE(CommOpen());
  EXPECT_GE(fcntl(door_, F_GETFD), 0) << "the door closed the board's descriptor";
  ASSERT_EQ(write(door_, "x", 1), 1);
  EXPECT_EQ(CallerReads(1), "x");
}

// Gives each instance a readable name instead of its parameter index.
std::string FarName(const ::testing::TestParamInfo<Far>& far) {
  return far.param == Far::Socket ? "Socket" : "Terminal";
}

INSTANTIATE_TEST_SUITE_P(Lines, CallerLineTest, ::testing::Values(Far::Socket, Far::Terminal),
                         FarName);

}  // namespace
}  // namespace gatepost
