// The caller's bytes as keys: characters, and the named keys decoded from the sequences
// terminals send for them (VT100/xterm, the Linux console, rxvt, ANSI-BBS terminals). A
// sequence the door has no key for (a cursor report, a key with no name here) is dropped
// whole; a lone Esc is the Esc key once the caller has paused after it.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include <gatepost/door.h>

namespace gatepost {

// The key of one byte outside a sequence: Enter, Backspace, Esc or a character; nothing for NUL
// and LF.
std::optional<Key> KeyOfByte(unsigned char byte);

class KeyDecoder {
 public:
  // A pause this long after an Esc or inside a sequence ends it.
  static constexpr long kPauseMs = 500;
  // Longer sequences are dropped.
  static constexpr std::size_t kLongestSequence = 32;

  // Takes the caller's next byte (CP437), received at `nowMs` on any steady count.
  void Feed(unsigned char byte, long nowMs);
  // The next whole key; an Esc or a sequence the caller paused in is over once kPauseMs have
  // passed since its last byte.
  std::optional<Key> Take(long nowMs);
  // Milliseconds until a begun sequence is over by the pause, -1 when none is begun.
  long MillisecondsUntilPauseEnds(long nowMs) const;
  // Forgets everything not yet taken.
  void Reset();

 private:
  void FromText(unsigned char byte);
  void EndSequence();
  void Finish(std::optional<NamedKey> key);

  std::deque<Key> keys_;
  std::string sequence_;  // from its Esc on; empty when none is begun
  long lastMs_ = 0;
  bool afterCr_ = false;
};

}  // namespace gatepost
