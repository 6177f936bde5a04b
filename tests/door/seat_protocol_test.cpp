/*
 * Checks the seat protocol's pieces apart from any socket: SeatReader, which cuts a byte stream
 * into framed messages; the hello and seat info payloads; which peer users may attach; and the run
 * folder and socket names. Judged by Header, a frame is a type byte and a four-byte big-endian
 * length followed by the payload. The reader answers kGarbage on an unknown type or a length past
 * kLargestSeatMessage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/seat/peer_check.h"
#include "door/seat/run_folder.h"
#include "door/seat/seat_protocol.h"

namespace gatepost::testing {
namespace {

using Result = SeatReader::Result;

std::string Header(char type, std::uint32_t length) {
  std::string header(1, type);
  // Writes the length most significant byte first: 300 gives the bytes 00 00 01 2C.
  for (int shift = 24; shift >= 0; shift -= 8)
    header += static_cast<char>(length >> shift & 0xFF);
  return header;
}

TEST(SeatReader, CutsTheStreamIntoMessagesAndStopsAtGarbage) {
  const std::string keys = EncodeSeatMessage(SeatMessage::kKeys, "ab");
  const std::string hello = EncodeSeatMessage(SeatMessage::kHello, SeatHelloPayload('A'));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> payloads;  // the messages that come out whole
    Result last;                        // what the reader says after them
  } cases[] = {
      {"nothing", "", {}, Result::kNeedMore},
      {"one message", keys, {"ab"}, Result::kNeedMore},
      {"two in one read", hello + keys, {SeatHelloPayload('A'), "ab"}, Result::kNeedMore},
      {"half a header", keys.substr(0, 3), {}, Result::kNeedMore},
      {"header without its payload", keys.substr(0, 6), {}, Result::kNeedMore},
      {"empty payload", Header('K', 0), {""}, Result::kNeedMore},
      {"unknown type", "GET / HTTP/1.0\r\n", {}, Result::kGarbage},
      {"garbage after a message", keys + "\xff\xff", {"ab"}, Result::kGarbage},
      {"the largest length", Header('O', kLargestSeatMessage), {}, Result::kNeedMore},
      {"one past the largest", Header('O', kLargestSeatMessage + 1), {}, Result::kGarbage},
      {"a huge length", Header('K', 0xFFFFFFFF), {}, Result::kGarbage},
  };
  for (const Case& test : cases) {
    SeatReader reader;
    // Each case arrives in one Append, so several messages in one read are cut apart by Next
    // alone.
    reader.Append(test.bytes);
    std::vector<std::string> payloads;
    SeatFrame frame;
    Result result;
    // Next is called until it stops yielding messages, so `last` is what the reader says once
    // every whole message is out.
    while ((result = reader.Next(frame)) == Result::kMessage)
      payloads.push_back(frame.payload);
    EXPECT_EQ(payloads, test.payloads) << test.name;
    EXPECT_EQ(result, test.last) << test.name;
  }
}

TEST(SeatReader, AMessageArrivingAByteAtATimeComesOutOnce) {
  const std::string output = EncodeSeatMessage(SeatMessage::kOutput, std::string(300, 'x'));
  SeatReader reader;
  SeatFrame frame;
  int messages = 0;
  for (char byte : output) {
    // Each byte is appended alone and Next drained each time, so a partial frame must never yield
    // a message before its last byte.
    reader.Append(std::string(1, byte));
    while (reader.Next(frame) == Result::kMessage)
      ++messages;
  }
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(frame.type, SeatMessage::kOutput);
  EXPECT_EQ(frame.payload, std::string(300, 'x'));
  // Held at 0 shows the reader keeps no bytes once the message is taken.
  EXPECT_EQ(reader.Held(), 0u);
}

// A message extended after others: the reader takes the others as they were and the last with
// both payloads, whose length grows past a byte of its header.
TEST(SeatReader, AnExtendedMessageComesOutWithBothPayloadsJoined) {
  std::string messages = EncodeSeatMessage(SeatMessage::kKeys, "ab");
  // `at` marks where the output message starts, which is the message ExtendSeatMessage is told to
  // extend.
  const std::size_t at = messages.size();
  messages += EncodeSeatMessage(SeatMessage::kOutput, std::string(200, 'x'));
  // 200 is 0xC8, within the length's low byte; 300 is 0x12C, so the byte above it changes too.
  ExtendSeatMessage(messages, at, std::string(100, 'y'));
  SeatReader reader;
  reader.Append(messages);
  SeatFrame frame;
  ASSERT_EQ(reader.Next(frame), Result::kMessage);
  EXPECT_EQ(frame.type, SeatMessage::kKeys);
  EXPECT_EQ(frame.payload, "ab");
  ASSERT_EQ(reader.Next(frame), Result::kMessage);
  EXPECT_EQ(frame.type, SeatMessage::kOutput);
  EXPECT_EQ(frame.payload, std::string(200, 'x') + std::string(100, 'y'));
  EXPECT_EQ(reader.Next(frame), Result::kNeedMore);
}

TEST(SeatHello, OnlyAVersionAndAKnownWishMakeOne) {
  struct Case {
    std::string payload;
    bool valid;
  } cases[] = {
      {SeatHelloPayload(kHelloList), true}, {SeatHelloPayload(kHelloAttach), true},
      {std::string("\x01X", 2), false},     {std::string("\x01", 1), false},
      {std::string("\x01LL", 3), false},    {"", false},
  };
  // A valid hello is exactly a version byte and one known wish; a wrong wish, a missing or extra
  // byte, or an empty payload is refused.
  for (const Case& test : cases) {
    unsigned char version = 0;
    char wants = 0;
    EXPECT_EQ(ParseHello(test.payload, version, wants), test.valid) << test.payload;
    if (test.valid) {
      // ParseHello reports the version it read, which must be the protocol's own.
      EXPECT_EQ(version, kSeatProtocolVersion);
    }
  }
}

TEST(SeatInfo, ComesBackAsItWentWithSeparatorsInNamesBlanked) {
  // The caller's tab, carriage return and line feed each come back as a blank, so the encoded
  // form's separators stay intact.
  SeatInfo info{3, "LAGOON QUIZ", "Ann\tLee\r\n", 42, "stdio", "10:05"};
  SeatInfo read;
  ASSERT_TRUE(ParseSeatInfo(EncodeSeatInfo(info), read));
  EXPECT_EQ(read.node, 3);
  EXPECT_EQ(read.title, "LAGOON QUIZ");
  EXPECT_EQ(read.caller, "Ann Lee  ");
  EXPECT_EQ(read.minutesLeft, 42);
  EXPECT_EQ(read.line, "stdio");
  EXPECT_EQ(read.started, "10:05");
  // Bad inputs: empty, one field short, a node that is not a number, and minutes that are not a
  // number.
  for (const char* bad : {"", "1\ta\tb\t2\tc", "x\ta\tb\t2\tc\td", "1\ta\tb\t2x\tc\td"}) {
    EXPECT_FALSE(ParseSeatInfo(bad, read)) << bad;
  }
}

TEST(SeatPeer, OnlyTheDoorsOwnUserAndRootMayAttach) {
  struct Case {
    uid_t peer;
    uid_t door;
    bool allowed;
  } cases[] = {
      {1000, 1000, true}, {0, 1000, true}, {1001, 1000, false}, {1000, 0, false}, {0, 0, true},
  };
  // A peer may attach when its uid equals the door's or is 0; a door run as root admits only root.
  for (const Case& test : cases) {
    EXPECT_EQ(PeerMayAttach(test.peer, test.door), test.allowed) << test.peer << " " << test.door;
  }
  // The refusal text names the refused peer's uid.
  EXPECT_NE(PeerRefusal(1001, 1000).find("1001"), std::string::npos);
}

TEST(RunFolder, ComesFromTheFirstVariableSet) {
  // The first argument wins when set and non-empty; otherwise the second gets /gatepost appended;
  // with neither, a /tmp name is built from the uid.
  EXPECT_EQ(RunFolderFrom("/srv/run", "/run/user/5", 5), "/srv/run");
  EXPECT_EQ(RunFolderFrom("", "/run/user/5", 5), "/run/user/5/gatepost");
  EXPECT_EQ(RunFolderFrom(nullptr, nullptr, 5), "/tmp/gatepost-5");
}

TEST(RunFolder, SocketNamesGiveTheirNode) {
  struct Case {
    std::string name;
    int node;
  } cases[] = {
      {NodeSocketName(7), 7}, {NodeSocketName(7, 1234), 7}, {"node.sock", -1},
      {"node7-.sock", -1},    {"node7-x.sock", -1},         {"nodex.sock", -1},
      {"node7.socket", -1},   {"other7.sock", -1},
  };
  // NodeOfSocketName gives the node for both name forms and -1 otherwise: no number, an empty or
  // non-numeric process part, or a wrong prefix or suffix.
  for (const Case& test : cases)
    EXPECT_EQ(NodeOfSocketName(test.name), test.node) << test.name;
}

}  // namespace
}  // namespace gatepost::testing
