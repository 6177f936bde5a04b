#include "io/caller_sequences.h"

namespace gatepost {

namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kBel = 7;
constexpr unsigned char kC1Csi = 0x9b;
constexpr unsigned char kC1St = 0x9c;

bool Printable(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7e;
}

// DCS, SOS, OSC, PM and APC: each opens a string that runs to ST (or BEL).
bool OpensC1String(unsigned char byte) {
  return byte == 0x90 || byte == 0x98 || byte == 0x9d || byte == 0x9e || byte == 0x9f;
}

// The same strings in their 7-bit form, after Esc: P, X, ], ^ and _.
bool OpensEscString(unsigned char byte) {
  return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

}  // namespace

int CallerSequences::FromText(unsigned char byte, bool inSequence) {
  length_ = 0;
  if (byte == kEsc) {
    state_ = State::Escape;
    return -1;
  }
  // In the PC character set 0x9B is the cent sign, which a caller types (and a UTF-8 caller's
  // cent arrives as): only inside a sequence is it the terminal's CSI.
  if (byte == kC1Csi && inSequence) {
    state_ = State::Control;
    return -1;
  }
  if (OpensC1String(byte)) {
    state_ = State::String;
    return -1;
  }
  state_ = State::Text;
  return byte;
}

int CallerSequences::Feed(unsigned char byte, std::int64_t nowMs) {
  if (state_ != State::Text && (nowMs - lastMs_ > kPauseMs || nowMs < lastMs_)) {
    state_ = State::Text;
  }
  lastMs_ = nowMs;
  ++length_;
  switch (state_) {
    case State::Text:
      return FromText(byte, false);
    case State::Escape:
      switch (byte) {
        case '[':
          state_ = State::Control;
          return -1;
        case 'O':
          state_ = State::Ss3;
          return -1;
        default:
          if (OpensEscString(byte)) {
            state_ = State::String;
            return -1;
          }
          // A lone Esc: dropped, and this byte read as it is.
          return FromText(byte, true);
      }
    case State::Control:
      // A broken sequence: the byte is the caller's.
      if (!Printable(byte)) return FromText(byte, true);
      if (byte >= 0x40) {
        state_ = State::Text;
      } else if (length_ > kLongestControl) {
        state_ = State::Text;
      }
      return -1;
    case State::Ss3:
      if (!Printable(byte)) return FromText(byte, true);
      state_ = State::Text;
      return -1;
    case State::String:
      if (byte == kBel || byte == kC1St || length_ > kLongestString) {
        state_ = State::Text;
      } else if (byte == kEsc) {
        state_ = State::StringEscape;
      }
      return -1;
    case State::StringEscape:
      // ESC \ ends the string; any other Esc starts what follows afresh.
      if (byte == '\\') {
        state_ = State::Text;
        return -1;
      }
      state_ = State::Escape;
      return Feed(byte, nowMs);
  }
  return -1;
}

}  // namespace gatepost
