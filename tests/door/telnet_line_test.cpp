// Telnet on a caller line: the client's protocol bytes never reach the door, the door's bytes
// reach the client escaped, and the door asks once for character mode and answers nothing.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include <gatepost/comm.h>

#include "door/serial/comm_control.h"
#include "door/serial/telnet_filter.h"
#include "tests/support/telnet_socket_line.h"

namespace gatepost {
namespace {

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

const std::string kGreeting = Bytes("\xff\xfb\x01\xff\xfb\x03");

using TelnetLineTest = testing::TelnetSocketLine;

struct Received {
  std::string fromClient;
  std::string forDoor;
};

class TelnetInputTest : public TelnetLineTest, public ::testing::WithParamInterface<Received> {};

// Every split of the client's bytes into two reads gives the door the same bytes.
TEST_P(TelnetInputTest, ProtocolIsRemovedHoweverTheBytesAreSplit) {
  const std::string& sent = GetParam().fromClient;
  for (std::size_t split = 0; split <= sent.size(); ++split) {
    ClientSends(sent.substr(0, split));
    std::string got = DoorTakes();
    ClientSends(sent.substr(split));
    got += DoorTakes();
    EXPECT_EQ(got, GetParam().forDoor) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, TelnetInputTest,
    ::testing::Values(Received{"plain 123", "plain 123"}, Received{"\xff\xff", "\xff"},
                      Received{"a\xff\xfb\x01"
                               "b",
                               "ab"},                                          // WILL ECHO
                      Received{"\xff\xfd\x03\xff\xfe\x22Q", "Q"},              // DO SGA, DONT
                      Received{"\xff\xf1\xff\xf6x", "x"},                      // NOP, AYT
                      Received{Bytes("\xff\xfa\x18\x00xterm\xff\xf0Y"), "Y"},  // TTYPE IS
                      Received{Bytes("\xff\xfa\x1f\x00\x50\xff\xff\x00\x19\xff\xf0Z"),
                               "Z"},  // NAWS
                      Received{"\r\n", "\r"}, Received{Bytes("\r\0"), "\r"}, Received{"\r", "\r"},
                      Received{"1\r\r\n2", "1\r\r2"}, Received{"\n", "\n"},
                      Received{"\r\xff\xff", "\r\xff"},
                      Received{"ab\x7f\bc", "ab\x7f\bc"}));  // Backspace as DEL and Ctrl-H

TEST_F(TelnetLineTest, AsksOnceForCharacterModeAndAnswersNothing) {
  EXPECT_EQ(ClientReceives(), kGreeting);
  ClientSends("\xff\xfd\x01\xff\xfd\x03\xff\xfb\x1f\xff\xfb\x18\xff\xfc\x01");
  EXPECT_EQ(DoorTakes(), "");
  EXPECT_EQ(ClientReceives(), "");
  // A re-open in a long idle spell does not ask again.
  CloseComm();
  ASSERT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0);
  WriteString("x");
  EXPECT_EQ(ClientReceives(), "x");
}

TEST_F(TelnetLineTest, ByteTwoFiftyFiveIsDoubledOnOutput) {
  ClientReceives();
  WriteString(
      "a\xff"
      "b\xff\xff");
  EXPECT_EQ(ClientReceives(),
            "a\xff\xff"
            "b\xff\xff\xff\xff");
}

TEST_F(TelnetLineTest, WaitSleepsOnTheLineWhenOnlyProtocolCame) {
  ClientSends("\xff\xfb\x18\xff\xfa\x18");
  EXPECT_EQ(DoorTakes(), "");
  EXPECT_EQ(CommPollFd(), door_);
  ClientSends(Bytes("\x00xterm\xff\xf0k"));
  EXPECT_EQ(DoorTakes(), "k");
}

TEST_F(TelnetLineTest, ClientGoingIsALostCarrier) {
  close(client_);
  client_ = socket(AF_UNIX, SOCK_STREAM, 0);
  EXPECT_EQ(CharsWaiting(), 0);
  EXPECT_EQ(CarrierAbsent(), 1);
  EXPECT_TRUE(CarrierLostLatched());
}

TEST(TelnetDecoder, UnendedSubnegotiationDoesNotSwallowTheCall) {
  TelnetDecoder decoder;
  std::string out;
  for (unsigned char byte : std::string("\xff\xfa\x18"
                                        "abc\xff\xfb\x01hi"))
    decoder.Feed(byte, out);
  EXPECT_EQ(out, "hi");
}

}  // namespace
}  // namespace gatepost
