// The caller's input read a whole escape sequence at a time: what a caller's terminal sends on
// its own or for a key (CSI, SS3, the strings OSC, DCS, SOS, PM and APC in their Esc and C1
// forms: arrows, function keys, cursor reports, answers to queries) never becomes characters of
// an answer or a menu key. Byte 0x9B is the PC set's cent sign, a character, except inside a
// sequence, where it is the C1 CSI that begins another. A lone Esc keeps
// its meaning, which for the caller is none: it is dropped and what follows it is read as it
// is. A sequence may arrive split over reads; one that stops in the middle for longer than a
// terminal ever pauses inside one is over, and what comes next is read afresh.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gatepost {

class CallerSequences {
 public:
  // A pause this long inside a sequence ends it.
  static constexpr long kPauseMs = 500;
  // Longer sequences are given up (their bytes so far are dropped).
  static constexpr std::size_t kLongestControl = 64;
  static constexpr std::size_t kLongestString = 4096;

  // Takes the caller's next byte, received at `nowMs` (milliseconds on any steady count).
  // Returns the byte when it is the caller's own, -1 when it belongs to a sequence.
  int Feed(unsigned char byte, std::int64_t nowMs);
  // Forgets a sequence begun (the input was flushed).
  void Reset() { state_ = State::Text; }

 private:
  enum class State { Text, Escape, Control, Ss3, String, StringEscape };
  // `inSequence`: the byte came where a sequence was being read.
  int FromText(unsigned char byte, bool inSequence);
  State state_ = State::Text;
  std::size_t length_ = 0;
  std::int64_t lastMs_ = 0;
};

}  // namespace gatepost
