/*
 * Checks that KeyDecoder turns the bytes a terminal sends into keys. Bytes are fed with a
 * millisecond time stamp, and Take, asked at a later time, gives the decoded keys one at a time.
 * An Esc or an unfinished sequence is held back until the pause after the last byte has run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "face/key_decoder.h"

namespace gatepost::testing {
namespace {

// Feeds every byte at time 1000 and takes keys at 1000 plus the pause. By default that is exactly
// kPauseMs, so a lone Esc's pause has ended. Taking stops at the first empty result.
std::vector<Key> Decode(const std::string& bytes, long pauseAfterMs = KeyDecoder::kPauseMs) {
  KeyDecoder decoder;
  for (char byte : bytes)
    decoder.Feed(static_cast<unsigned char>(byte), 1000);
  std::vector<Key> keys;
  while (std::optional<Key> key = decoder.Take(1000 + pauseAfterMs))
    keys.push_back(*key);
  return keys;
}

Key N(NamedKey name) {
  return Key::Named(name);
}

TEST(KeyDecoder, SequencesOfTheCommonTerminalsAreNamedKeys) {
  struct Case {
    const char* bytes;
    NamedKey key;
  } cases[] = {
      {"\x1b[A", NamedKey::Up},      {"\x1b[B", NamedKey::Down},  {"\x1b[C", NamedKey::Right},
      {"\x1b[D", NamedKey::Left},    {"\x1bOA", NamedKey::Up},    {"\x1bOD", NamedKey::Left},
      {"\x1b[1;5A", NamedKey::Up},   {"\x1b[H", NamedKey::Home},  {"\x1b[F", NamedKey::End},
      {"\x1bOH", NamedKey::Home},    {"\x1bOF", NamedKey::End},   {"\x1b[1~", NamedKey::Home},
      {"\x1b[7~", NamedKey::Home},   {"\x1b[4~", NamedKey::End},  {"\x1b[8~", NamedKey::End},
      {"\x1b[K", NamedKey::End},     {"\x1b[2~", NamedKey::Ins},  {"\x1b[@", NamedKey::Ins},
      {"\x1b[3~", NamedKey::Del},    {"\x1b[5~", NamedKey::PgUp}, {"\x1b[6~", NamedKey::PgDn},
      {"\x1bOP", NamedKey::F1},      {"\x1bOS", NamedKey::F4},    {"\x1b[11~", NamedKey::F1},
      {"\x1b[15~", NamedKey::F5},    {"\x1b[17~", NamedKey::F6},  {"\x1b[21~", NamedKey::F10},
      {"\x1b[[A", NamedKey::F1},     {"\x1b[[E", NamedKey::F5},   {"\x1b[15;2~", NamedKey::F5},
      {"\r", NamedKey::Enter},       {"\r\n", NamedKey::Enter},   {"\r\0", NamedKey::Enter},
      {"\n", NamedKey::Enter},       {"\x1bOM", NamedKey::Enter}, {"\b", NamedKey::Backspace},
      {"\x7f", NamedKey::Backspace}, {"\x1b", NamedKey::Esc},
  };
  for (const Case& c : cases) {
    // A C string ends at its NUL, so the "\r\0" case is built with an explicit length of two.
    const std::string bytes =
        c.bytes[0] == '\r' && c.bytes[1] == '\0' ? std::string("\r\0", 2) : std::string(c.bytes);
    EXPECT_EQ(Decode(bytes), std::vector<Key>{N(c.key)}) << ::testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, CharactersComeAsTheirCharacters) {
  EXPECT_EQ(Decode("a\x82\t"),
            (std::vector<Key>{Key::Char(U'a'), Key::Char(U'é'), Key::Char(U'\t')}));
}

// A terminal's report and the keys without a name here are dropped whole, never typed.
TEST(KeyDecoder, ReportsAndUnknownSequencesAreDroppedWhole) {
  // The cursor report, the unnamed \x1b[99~ and \x1b[2J give nothing; only the plain letters come
  // through.
  EXPECT_EQ(Decode("\x1b[24;80Rx\x1b[99~y\x1b[2Jz"),
            (std::vector<Key>{Key::Char(U'x'), Key::Char(U'y'), Key::Char(U'z')}));
}

TEST(KeyDecoder, EscIsAKeyWhenTheCallerPausesOrTypesOn) {
  // One millisecond short of the pause, Esc is held back. A byte that cannot continue a sequence,
  // or a second Esc, releases it at once.
  EXPECT_TRUE(Decode("\x1b", KeyDecoder::kPauseMs - 1).empty()) << "its sequence may come yet";
  EXPECT_EQ(Decode("\x1bq"), (std::vector<Key>{N(NamedKey::Esc), Key::Char(U'q')}));
  EXPECT_EQ(Decode("\x1b\x1b[A"), (std::vector<Key>{N(NamedKey::Esc), N(NamedKey::Up)}));
}

TEST(KeyDecoder, ASequenceSplitAcrossAPauseIsOver) {
  KeyDecoder decoder;
  decoder.Feed(27, 0);
  decoder.Feed('[', 10);
  // The pause counts from the last byte fed, here at 10, so a full kPauseMs remains.
  EXPECT_EQ(decoder.MillisecondsUntilPauseEnds(10), KeyDecoder::kPauseMs);
  decoder.Feed('A', 10 + KeyDecoder::kPauseMs);
  // 'A' comes after the pause has ended, so the unfinished Esc [ is dropped whole and A is a plain
  // character.
  EXPECT_EQ(decoder.Take(10 + KeyDecoder::kPauseMs), Key::Char(U'A'));
  EXPECT_EQ(decoder.Take(10 + KeyDecoder::kPauseMs), std::nullopt);
}

}  // namespace
}  // namespace gatepost::testing
