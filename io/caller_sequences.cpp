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

}  // namespace

int CallerSequences::FromText(unsigned char byte) {
  length_ = 0;
  if (byte == kEsc) {
    state_ = State::Escape;
    return -1;
  }
  if (byte == kC1Csi) {
    state_ = State::Control;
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
      return FromText(byte);
    case State::Escape:
      switch (byte) {
        case '[':
          state_ = State::Control;
          return -1;
        case 'O':
          state_ = State::Ss3;
          return -1;
        case ']':
        case 'P':
          state_ = State::String;
          return -1;
        default:
          // A lone Esc: dropped, and this byte read as it is.
          return FromText(byte);
      }
    case State::Control:
      if (!Printable(byte)) return FromText(byte);  // a broken sequence: the byte is the caller's
      if (byte >= 0x40) {
        state_ = State::Text;
      } else if (length_ > kLongestControl) {
        state_ = State::Text;
      }
      return -1;
    case State::Ss3:
      if (!Printable(byte)) return FromText(byte);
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
