// Opening each kind of caller line: the words that choose it, the terminal modes it runs
// under and gives back, and the message when it cannot be opened.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gatepost/comm.h>

#include "door/serial/comm_control.h"
#include "door/serial/hangup_signal.h"
#include "tests/support/read_until_quiet.h"

namespace gatepost {
namespace {

// Compares every flag word, every control character and the output speed; the input speed is not
// compared.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b) &&
         std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// A pseudo-terminal as a board hands it over: line-edited, echoing, translating.
class TerminalLineTest : public ::testing::Test {
 protected:
  // Each test starts from a closed line, a cleared hangup flag and a fresh pty, whose echo and
  // line editing are asserted so that the raw checks later show OpenComm changed them.
  void SetUp() override {
    ResetComm();
    ClearHangupSignal();
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(slave_, &found_), 0);
    ASSERT_TRUE(found_.c_lflag & ECHO);
    ASSERT_TRUE(found_.c_lflag & ICANON);
  }
  // Puts back the default line choice and removes GATEPOST_COM2, so the next test's serial default
  // does not point at a closed pty.
  void TearDown() override {
    ResetComm();
    SetLineChoice(LineChoice{});
    unsetenv("GATEPOST_COM2");
    close(master_);
    close(slave_);
  }

  termios Modes() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }
  std::string MasterReads() { return testing::ReadUntilQuiet(master_, 200); }

  int master_ = -1;
  int slave_ = -1;
  termios found_{};
};

// Standard input and output for the duration of a test, given back whatever happens.
class StandardStreamsOn {
 public:
  // Copies the real descriptors first, and flushes stdout so buffered output lands on the real
  // stream and not on the pty, before 0 and 1 are redirected.
  explicit StandardStreamsOn(int fd) : in_(dup(0)), out_(dup(1)) {
    fflush(stdout);
    dup2(fd, 0);
    dup2(fd, 1);
  }
  // Runs even when an ASSERT returns early from the scope, so the test binary's own output is not
  // left going to the pty.
  ~StandardStreamsOn() {
    dup2(in_, 0);
    dup2(out_, 1);
    close(in_);
    close(out_);
  }

 private:
  int in_;
  int out_;
};

TEST_F(TerminalLineTest, StandardInputOutputRunsRawAndIsGivenBack) {
  std::string typed;
  termios whileOpen{};
  termios acrossReopen{};
  {
    StandardStreamsOn streams(slave_);
    // Stdio kind, socket -1, no telnet: the line is this process's standard input and output,
    // which now are the pty slave.
    SetLineChoice(LineChoice{LineChoice::Kind::Stdio, -1, false});
    // Handshake 3 asks for both XON/XOFF and RTS/CTS on a serial port, yet on this line IXON and
    // IXOFF stay off, as checked below.
    ASSERT_EQ(OpenComm(0, 0, 8, 0, 0, 3), 0) << CommOpenError();
    whileOpen = Modes();
    WriteString("one\ntwo\r\n");
    // In cooked mode these four bytes would be echoed, the CR turned into a newline, output
    // stopped by Ctrl-S and SIGINT raised by Ctrl-C.
    ASSERT_EQ(write(master_, "a\r\x13\x03", 4), 4);
    pollfd readable{CommPollFd(), POLLIN, 0};
    poll(&readable, 1, 5000);
    while (CharsWaiting() == 1)
      typed += static_cast<char>(ReadChar());
    EXPECT_FALSE(CommHasModem());
    EXPECT_FALSE(CommIsSerialPort());
    // Dropping DTR on this line without a modem must not make CarrierAbsent report a hangup.
    SetDtr(0);
    EXPECT_EQ(CarrierAbsent(), 0);
    // CloseComm keeps the raw modes for the re-open; only ReleaseComm gives back found_, which is
    // checked after the scope.
    CloseComm();
    acrossReopen = Modes();
    ASSERT_EQ(OpenComm(0, 0, 8, 0, 0, 3), 0);
    CloseComm();
    ReleaseComm();
  }
  // Checked after the scope, with the real standard output back, so that failure messages are not
  // written into the pty.
  EXPECT_FALSE(whileOpen.c_lflag & (ECHO | ICANON | ISIG | IEXTEN));
  EXPECT_FALSE(whileOpen.c_iflag & (ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP));
  EXPECT_FALSE(whileOpen.c_oflag & OPOST);
  // No echo, no translation either way, Ctrl-S and Ctrl-C are the caller's keys.
  EXPECT_EQ(typed, "a\r\x13\x03");
  // With OPOST off, LF goes out as LF and no CR is added.
  EXPECT_EQ(MasterReads(), "one\ntwo\r\n");
  // Closed for a re-open the terminal stays raw; at the end of the run it goes back.
  EXPECT_TRUE(SameModes(acrossReopen, whileOpen));
  EXPECT_TRUE(SameModes(Modes(), found_));
}

struct HandshakeCase {
  int handshake;
  bool xonXoff;
  bool rtsCts;
};

class SerialDeviceTest : public TerminalLineTest,
                         public ::testing::WithParamInterface<HandshakeCase> {};

// A pty stands in for the UART: it keeps every setting, but has no modem lines.
TEST_P(SerialDeviceTest, RunsWithItsSettingsAndGivesTheOldOnesBackWithoutHangingUp) {
  // The board's modes carry hang-up-on-close, parity and two stop bits at 19200; OpenComm must
  // clear the three flags but keep the speed.
  termios board = found_;
  board.c_cflag |= HUPCL | PARENB | CSTOPB;
  cfsetspeed(&board, B19200);
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &board), 0);
  // Re-read so that the expectation holds what the pty accepted rather than what was requested.
  board = Modes();
  // Port 2 opens the device named by GATEPOST_COM2, here the pty slave, under the default serial
  // choice.
  setenv("GATEPOST_COM2", ttyname(slave_), 1);
  SetLineChoice(LineChoice{});
  ASSERT_EQ(OpenComm(2, 0, 8, 0, 0, GetParam().handshake), 0) << CommOpenError();

  termios modes = Modes();
  // Eight bits, no parity, one stop bit, the receiver on and the modem lines ignored, whatever the
  // board had set.
  EXPECT_EQ(modes.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(modes.c_cflag & (PARENB | CSTOPB | HUPCL));
  EXPECT_TRUE(modes.c_cflag & CREAD);
  EXPECT_TRUE(modes.c_cflag & CLOCAL);
  // Handshake 1 gives XON/XOFF only, 2 gives RTS/CTS only, and 3 gives both, per the instantiation
  // below.
  EXPECT_EQ((modes.c_iflag & (IXON | IXOFF)) != 0, GetParam().xonXoff);
  EXPECT_EQ((modes.c_cflag & CRTSCTS) != 0, GetParam().rtsCts);
  EXPECT_FALSE(modes.c_lflag & (ECHO | ICANON | ISIG));
  EXPECT_FALSE(modes.c_oflag & OPOST);
  EXPECT_EQ(cfgetospeed(&modes), static_cast<speed_t>(B19200));
  EXPECT_FALSE(CommHasModem());
  // Opened as a COM port, a pty is still no serial port: its idle spells re-open nothing.
  EXPECT_FALSE(CommIsSerialPort());

  WriteString("ATH1\r\n");
  EXPECT_EQ(MasterReads(), "ATH1\r\n");
  CloseComm();

  // Everything the board had comes back except HUPCL, so closing the line does not hang up the
  // caller.
  termios expected = board;
  expected.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  EXPECT_TRUE(SameModes(Modes(), expected));
}

INSTANTIATE_TEST_SUITE_P(Handshakes, SerialDeviceTest,
                         ::testing::Values(HandshakeCase{1, true, false},
                                           HandshakeCase{2, false, true},
                                           HandshakeCase{3, true, true}));

// Each case sets the line choice, the port and, when given, GATEPOST_COM1, and expects the exact
// error text naming the line and the system's reason.
struct OpenFailure {
  LineChoice choice;
  int port;
  const char* device;  // GATEPOST_COM1, when set
  const char* message;
};

class LineOpenFailureTest : public ::testing::TestWithParam<OpenFailure> {
 protected:
  void SetUp() override { ResetComm(); }
  void TearDown() override {
    ResetComm();
    SetLineChoice(LineChoice{});
    unsetenv("GATEPOST_COM1");
  }
};

TEST_P(LineOpenFailureTest, NamesTheLineAndTheReason) {
  if (GetParam().device != nullptr) setenv("GATEPOST_COM1", GetParam().device, 1);
  SetLineChoice(GetParam().choice);
  EXPECT_NE(OpenComm(GetParam().port, 0, 8, 0, 0, 3), 0);
  EXPECT_FALSE(CommOpen());
  EXPECT_EQ(CommOpenError(), GetParam().message);
  // After the failed open a write goes nowhere and no input is reported.
  WriteString("nobody");
  EXPECT_EQ(CharsWaiting(), 0);
}

// /dev/null opens but is no terminal, so setting its modes fails; port 5 lies outside 1 to 4;
// descriptors 987 and 986 are expected not to be open, with telnet off and with it on.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineOpenFailureTest,
    ::testing::Values(
        OpenFailure{{}, 1, "/nonexistent/ttyS0", "/nonexistent/ttyS0: No such file or directory"},
        OpenFailure{{}, 1, "/dev/null", "/dev/null: Inappropriate ioctl for device"},
        OpenFailure{{}, 5, nullptr, "COM5: no such port (ports 1 to 4)"},
        OpenFailure{{LineChoice::Kind::Socket, 987, false},
                    1,
                    nullptr,
                    "socket descriptor 987: Bad file descriptor"},
        OpenFailure{{LineChoice::Kind::Socket, 986, true},
                    1,
                    nullptr,
                    "socket descriptor 986: Bad file descriptor"}));

// Port 0 under the serial choice opens no line: OpenComm returns 0 with no error text, nothing is
// open and carrier is not reported absent.
TEST(SerialPortZero, OpensNothingAndIsNoFailure) {
  ResetComm();
  SetLineChoice(LineChoice{});
  EXPECT_EQ(OpenComm(0, 0, 8, 0, 0, 3), 0);
  EXPECT_FALSE(CommOpen());
  EXPECT_EQ(CommOpenError(), "");
  EXPECT_EQ(CarrierAbsent(), 0);
}

struct WordsCase {
  std::vector<std::string> args;
  LineChoice::Kind kind;
  int socketFd;
  bool telnet;
};

class LineWordsTest : public ::testing::TestWithParam<WordsCase> {};

TEST_P(LineWordsTest, ChooseTheLine) {
  LineChoice choice = ParseLineWords(GetParam().args);
  EXPECT_EQ(choice.kind, GetParam().kind);
  EXPECT_EQ(choice.telnet, GetParam().telnet);
  if (choice.kind == LineChoice::Kind::Socket) {
    EXPECT_EQ(choice.socketFd, GetParam().socketFd);
  }
  SetLineChoice(choice);
  // Only the serial kind may count as a local line; every other kind is always remote.
  EXPECT_EQ(LineAlwaysRemote(), GetParam().kind != LineChoice::Kind::Serial);
  SetLineChoice(LineChoice{});
}

using Kind = LineChoice::Kind;
// In these cases the first argument is not read as a line word; later words match in any letter
// case and any order, and a malformed or overflowing socket number, or a word with extra letters,
// leaves the serial default.
INSTANTIATE_TEST_SUITE_P(
    Tails, LineWordsTest,
    ::testing::Values(
        WordsCase{{"/bbs/lagoon.cfg"}, Kind::Serial, -1, false},
        WordsCase{{"/bbs/lagoon.cfg", "/3"}, Kind::Serial, -1, false},
        WordsCase{{"/bbs/lagoon.cfg", "stdio"}, Kind::Stdio, -1, false},
        WordsCase{{"/bbs/lagoon.cfg", "STDIO", "Telnet"}, Kind::Stdio, -1, true},
        WordsCase{{"/bbs/lagoon.cfg", "Socket:5", "TELNET"}, Kind::Socket, 5, true},
        WordsCase{{"/bbs/lagoon.cfg", "/5", "SOCKET:12"}, Kind::Socket, 12, false},
        WordsCase{{"STDIO"}, Kind::Serial, -1, false},
        WordsCase{{"/bbs/lagoon.cfg", "SOCKET:"}, Kind::Serial, -1, false},
        WordsCase{{"/bbs/lagoon.cfg", "SOCKET:x1"}, Kind::Serial, -1, false},
        WordsCase{{"/bbs/lagoon.cfg", "SOCKET:99999999999999999999"}, Kind::Serial, -1, false},
        WordsCase{{"/bbs/lagoon.cfg", "STDIOX", "TELNETS"}, Kind::Serial, -1, false}));

TEST(LineWords, ConnectNamesALoopbackPortAndUtf8OrCp437TheCallersCharacters) {
  // TELNET alone keeps kind Serial with named false; CONNECT: with 65536 or with no number keeps
  // kind Connect with port 0; UTF-8 and CP850 are not charset words and leave Ask.
  struct Case {
    std::vector<std::string> args;
    Kind kind;
    int port;
    bool named;
    bool telnet;
    CallerCharset charset;
  } cases[] = {
      {{"/bbs/lagoon.cfg"}, Kind::Serial, 0, false, false, CallerCharset::Ask},
      {{"/bbs/lagoon.cfg", "TELNET"}, Kind::Serial, 0, false, true, CallerCharset::Ask},
      {{"/bbs/lagoon.cfg", "connect:2323"}, Kind::Connect, 2323, true, false, CallerCharset::Ask},
      {{"/bbs/lagoon.cfg", "CONNECT:2323", "TELNET"},
       Kind::Connect,
       2323,
       true,
       true,
       CallerCharset::Ask},
      {{"/bbs/lagoon.cfg", "CONNECT:65536"}, Kind::Connect, 0, true, false, CallerCharset::Ask},
      {{"/bbs/lagoon.cfg", "CONNECT:"}, Kind::Connect, 0, true, false, CallerCharset::Ask},
      {{"/bbs/lagoon.cfg", "STDIO", "utf8"}, Kind::Stdio, 0, true, false, CallerCharset::Utf8},
      {{"/bbs/lagoon.cfg", "Cp437", "SOCKET:4"},
       Kind::Socket,
       0,
       true,
       false,
       CallerCharset::Cp437},
      {{"/bbs/lagoon.cfg", "UTF-8", "CP850"}, Kind::Serial, 0, false, false, CallerCharset::Ask},
      {{"UTF8"}, Kind::Serial, 0, false, false, CallerCharset::Ask},
  };
  for (const Case& c : cases) {
    LineChoice choice = ParseLineWords(c.args);
    // The last argument labels each failure, since the loop reports no case index.
    const std::string tail = c.args.back();
    EXPECT_EQ(choice.kind, c.kind) << tail;
    EXPECT_EQ(choice.port, c.port) << tail;
    EXPECT_EQ(choice.named, c.named) << tail;
    EXPECT_EQ(choice.telnet, c.telnet) << tail;
    EXPECT_EQ(choice.charset, c.charset) << tail;
  }
}

// A board listening on a loopback port: the door connects, the connection is the caller's
// line, kept across a re-open and closed at the end of the run.
TEST(LoopbackLine, ConnectsToTheBoardsPortAndClosesAtTheEnd) {
  ResetComm();
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Bound to port 0, so the system picks a free loopback port, which getsockname reads back.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  LineChoice choice;
  choice.kind = LineChoice::Kind::Connect;
  choice.port = ntohs(address.sin_port);
  SetLineChoice(choice);

  ASSERT_EQ(OpenComm(0, 0, 8, 0, 0, 3), 0) << CommOpenError();
  // Accepted only after OpenComm has returned; the listen backlog holds the door's connection
  // until then.
  int board = accept(listener, nullptr, nullptr);
  ASSERT_GE(board, 0);
  WriteString("\xc9hello\xff");
  EXPECT_EQ(testing::ReadUntilQuiet(board, 100), "\xc9hello\xff") << "no telnet, no translation";
  // One byte from the board must reach the door's input within the poll of up to one second.
  ASSERT_EQ(write(board, "q", 1), 1);
  pollfd readable{CommPollFd(), POLLIN, 0};
  poll(&readable, 1, 1000);
  EXPECT_EQ(CharsWaiting(), 1);
  EXPECT_EQ(ReadChar(), 'q');
  EXPECT_FALSE(CommIsSerialPort());

  CloseComm();
  ASSERT_EQ(OpenComm(0, 0, 8, 0, 0, 3), 0);
  pollfd another{listener, POLLIN, 0};
  EXPECT_EQ(poll(&another, 1, 100), 0) << "the re-open keeps the one connection";
  WriteString("again");
  EXPECT_EQ(testing::ReadUntilQuiet(board, 100), "again");
  CloseComm();
  // ReleaseComm is what closes the connection; CloseComm only readied the re-open above.
  ReleaseComm();
  char byte = 0;
  EXPECT_EQ(read(board, &byte, 1), 0) << "closed at the end of the run";
  close(board);
  close(listener);
  ResetComm();
  SetLineChoice(LineChoice{});
}

}  // namespace
}  // namespace gatepost
