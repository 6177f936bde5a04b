// A caller whose terminal speaks UTF-8: the door's PC characters reach it as their UTF-8
// glyphs, controls untouched, and what it types arrives as PC characters however the bytes
// are split, over telnet too, and after the line is opened again.
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include <gatepost/comm.h>

#include "door/lowlevel/cp437.h"
#include "door/serial/comm_control.h"
#include "door/serial/utf8_filter.h"
#include "tests/support/read_until_quiet.h"
#include "tests/support/telnet_socket_line.h"

namespace gatepost {
namespace {

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

TEST(Cp437UpperHalfToUtf8, GlyphsForTheUpperHalfWhileControlsStayControls) {
  struct Case {
    std::string door;
    std::string caller;
  } cases[] = {
      {"LAGOON QUIZ", "LAGOON QUIZ"},
      {Bytes("\xc9\xcd\xcd\xbb"), "╔══╗"},
      {Bytes("\xb3 \xdb\xb0\xfe"), "│ █░■"},
      {Bytes("\x82t\x82 \x9c\xe1"), "été £ß"},
      {Bytes("\xff"), "\u00a0"},
      {Bytes("\x1b[1;33m\xc4\x07\r\n\x00\x08\x7f\x01\x1a"),
       Bytes("\x1b[1;33m─\x07\r\n\x00\x08\x7f\x01\x1a")},
      {Bytes("0123456789\xdb"
             "ABCDEFGH\xb0"
             "abcdefgh"),
       "0123456789█ABCDEFGH░abcdefgh"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cp437UpperHalfToUtf8(c.door), c.caller) << c.caller;
  for (int byte = 128; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Cp437UpperHalfToUtf8(one), Cp437StreamToUtf8(one)) << byte;
  }
}

TEST(Utf8Decoder, WholeCharactersBecomePcCharactersAndTheRestAQuestionMark) {
  struct Case {
    const char* what;
    std::string caller;
    std::string door;
  } cases[] = {
      {"plain keys and an arrow key", "yes\r\x1b[A", "yes\r\x1b[A"},
      {"Backspace as DEL and as Ctrl-H", "ab\x7f\bc", "ab\x7f\bc"},
      {"letters of the PC set", "été ñ £", Bytes("\x82t\x82 \xa4 \x9c")},
      {"frames and blocks", "╔═█", Bytes("\xc9\xcd\xdb")},
      {"a no-break space", "\u00a0", Bytes("\xff")},
      {"a letter the PC set lacks", "€ő", "??"},
      {"a four-byte character", "\xf0\x9f\x90\xa0", "?"},
      {"a glyph of a control byte stays out", "☺", "?"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"a sequence cut short",
       "\xe2\x95"
       "x",
       "?x"},
      {"overlong forms", "\xc0\x80\xe0\x80\xa0", "???"},
      {"a surrogate", "\xed\xa0\x80", "?"},
      {"bytes UTF-8 never uses", "\xf8\xff", "??"},
      {"a cent sign", "¢", Bytes("\x9b")},
      {"C1 CSI, SS3 and the strings in their 7-bit forms",
       "\u009b1m\u008fP\u009d0;t\u009c\u0090q\u0098\u009e\u009f",
       "\x1b[1m\x1bOP\x1b]0;t\x1b\\\x1bPq\x1bX\x1b^\x1b_"},
      {"other C1 controls", "a\u0085\u0080\u009ab", "ab"},
  };
  for (const Case& c : cases) {
    Utf8Decoder decoder;
    std::string door;
    for (char byte : c.caller)
      decoder.Feed(static_cast<unsigned char>(byte), door);
    EXPECT_EQ(door, c.door) << c.what;
  }
}

// The caller's end of a telnet connection the door speaks UTF-8 on.
class Utf8LineTest : public testing::TelnetSocketLine {
 protected:
  void SetUp() override {
    TelnetSocketLine::SetUp();
    ClientReceives(50);  // the telnet greeting
    UseUtf8ForCaller();
  }
  std::string DoorTakes() { return TelnetSocketLine::DoorTakes(100); }
};

TEST_F(Utf8LineTest, GlyphsGoOutBeforeTheTelnetEscape) {
  EXPECT_TRUE(CallerUsesUtf8());
  WriteString(Bytes("\xc9\xcd\xbb\xff\r\n"));
  EXPECT_EQ(ClientReceives(), "╔═╗\u00a0\r\n");
}

TEST_F(Utf8LineTest, ACharacterSplitAcrossReadsIsJoined) {
  ClientSends(
      "\xff\xfb\x18"
      "a\xc3");
  EXPECT_EQ(DoorTakes(), "a");
  EXPECT_EQ(CommPollFd(), door_) << "the door waits on the line for the rest";
  ClientSends("\xa9\xe2");
  EXPECT_EQ(DoorTakes(), "\x82");
  ClientSends("\x95");
  EXPECT_EQ(DoorTakes(), "");
  ClientSends("\x94\r");
  EXPECT_EQ(DoorTakes(), "\xc9\r");
}

TEST_F(Utf8LineTest, FlushingTheInputForgetsAHalfCharacter) {
  ClientSends("\xe2\x95");
  EXPECT_EQ(DoorTakes(), "");
  FlushInput();
  ClientSends("\x94z");
  EXPECT_EQ(DoorTakes(), "?z");
}

// A serial device is opened anew after a close (the time check re-opens it): the new line
// speaks UTF-8 as the old one did. A pty stands in for the UART.
TEST(Utf8SerialLine, SpeaksUtf8AgainAfterAReopen) {
  ResetComm();
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  setenv("GATEPOST_COM1", ttyname(slave), 1);
  SetLineChoice(LineChoice{});
  ASSERT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0) << CommOpenError();
  UseUtf8ForCaller();
  WriteString("\xdb");
  EXPECT_EQ(testing::ReadUntilQuiet(master, 100), "█");
  CloseComm();
  ASSERT_EQ(OpenComm(1, 0, 8, 0, 0, 3), 0) << CommOpenError();
  WriteString("\xb1");
  EXPECT_EQ(testing::ReadUntilQuiet(master, 100), "▒");
  ResetComm();
  EXPECT_FALSE(CallerUsesUtf8());
  unsetenv("GATEPOST_COM1");
  close(master);
  close(slave);
}

}  // namespace
}  // namespace gatepost
