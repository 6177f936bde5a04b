/*
 * Checks CallerSequences, which is fed the caller's input one byte at a time with a millisecond
 * timestamp and hands back each byte that is typed text, or a negative value for a byte it
 * swallows as part of a terminal control sequence or string. The cases cover sequences opened by
 * Esc or by a C1 byte, strings ended by BEL or ST, sequences split over reads or left stalled, a
 * lone Esc, and the cap on how long a string may run.
 */
#include "io/caller_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gatepost::testing {
namespace {

// Pieces of the caller's input, each arriving some milliseconds after the one before.
struct Piece {
  // Delay since the previous piece, added to a running clock that starts at 1000 ms.
  long afterMs;
  std::string bytes;
};

std::string OwnBytes(const std::vector<Piece>& pieces) {
  CallerSequences sequences;
  std::int64_t now = 1000;
  std::string own;
  for (const Piece& piece : pieces) {
    now += piece.afterMs;
    for (char byte : piece.bytes) {
      // The byte goes in as unsigned so 0x80 to 0xFF are not negative; a result below zero means
      // the byte was swallowed.
      int kept = sequences.Feed(static_cast<unsigned char>(byte), now);
      if (kept >= 0) own += static_cast<char>(kept);
    }
  }
  return own;
}

TEST(CallerSequences, WholeSequencesNeverBecomeKeys) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    // The bytes expected through; a 600 ms gap ends a pending Esc or a half-read sequence, so "[A"
    // after it is text, while 20 ms gaps keep a split cursor report whole.
    std::string own;
  } cases[] = {
      {"cursor report", {{0, "\x1b[2;1R1"}}, "1"},
      {"C1 CSI after Esc",
       {{0,
         "\x1b\x9b"
         "31m3"}},
       "3"},
      {"C1 CSI breaking into a sequence",
       {{0,
         "\x1b[1\x9b"
         "A3"}},
       "3"},
      {"arrow keys, CSI and SS3", {{0, "\x1b[A\x1bOBh"}}, "h"},
      {"function key", {{0, "\x1b[21~q"}}, "q"},
      {"OSC ended by BEL", {{0, "\x1b]0;title\aq"}}, "q"},
      {"OSC ended by ST", {{0, "\x1b]52;c;aGk=\x1b\\q"}}, "q"},
      {"DCS", {{0, "\x1bP1$r0m\x1b\\2"}}, "2"},
      {"SOS, PM and APC", {{0, "\x1bXq\x1b\\\x1b^q\x1b\\\x1b_q\x1b\\2"}}, "2"},
      {"split over reads", {{0, "\x1b"}, {20, "[2;"}, {20, "1R"}, {5, "x"}}, "x"},
      {"lone Esc before a letter", {{0, "\x1bx"}}, "x"},
      {"lone Esc before Delete", {{0, "\x1b\x7f"}}, "\x7f"},
      {"lone Esc, then a sequence", {{0, "\x1b\x1b[B1"}}, "1"},
      {"lone Esc timed out", {{0, "\x1b"}, {600, "[A"}}, "[A"},
      {"sequence stalled mid-way", {{0, "\x1b[12"}, {600, "3"}}, "3"},
      {"Enter breaks a sequence", {{0, "\x1b[12\r"}}, "\r"},
      {"plain text", {{0, "Hello, [world]"}}, "Hello, [world]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OwnBytes(c.pieces), c.own) << c.name;
  }
}

// Strings opened by a C1 byte are swallowed whole like their Esc forms, whatever ends them;
// 0x9B, the PC set's cent sign, is typed text outside a sequence.
TEST(CallerSequences, C1StringsAreSwallowedAndTheCentSignIsText) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string own;
  } cases[] = {
      {"OSC ended by ST",
       "\x9d"
       "0;q title\x9c"
       "1",
       "1"},
      {"OSC ended by BEL",
       "\x9d"
       "2;q\a1",
       "1"},
      {"OSC ended by Esc \\",
       "\x9d"
       "2;q\x1b\\1",
       "1"},
      {"DCS",
       "\x90"
       "1$rq\x9c"
       "1",
       "1"},
      {"SOS",
       "\x98"
       "q\x9c"
       "1",
       "1"},
      {"PM",
       "\x9e"
       "q\x9c"
       "1",
       "1"},
      {"APC",
       "\x9f"
       "q\x9c"
       "1",
       "1"},
      {"a cent sign",
       "2\x9b"
       "50",
       "2\x9b"
       "50"},
      {"a cent sign after a whole sequence",
       "\x1b[A\x9b"
       "q",
       "\x9b"
       "q"},
      {"C1 CSI inside a string",
       "\x9d"
       "\x9b"
       "q\x9c"
       "1",
       "1"},
  };
  // Each case arrives as one piece at time 0, so no pause plays a part and only the bytes decide.
  for (const Case& c : cases) {
    EXPECT_EQ(OwnBytes({{0, c.bytes}}), c.own) << c.name;
  }
}

TEST(CallerSequences, AnEndlessStringIsGivenUp) {
  // With n standing for kLongestString, the string body holds n + 10 x's; the expected output
  // shows the swallowing stops after the first n, so the last 10 x's and the q come out.
  std::string endless = "\x1b]" + std::string(CallerSequences::kLongestString + 10, 'x') + "q";
  // Its first bytes are dropped with it; what goes on past the longest string is read as text.
  EXPECT_EQ(OwnBytes({{0, endless}}), std::string(10, 'x') + "q");
}

}  // namespace
}  // namespace gatepost::testing
