/*
 * Turns the caller's byte stream into keys queued for Take. With no sequence open, FromText reads
 * a byte as text or opens a sequence at Esc; with one open, Feed appends to sequence_ and ends it
 * as a named key, as nothing, or as an Esc followed by the byte read afresh. Timestamps close a
 * lone Esc or a stalled sequence: Feed ends one when the next byte comes kPauseMs late, Take ends
 * it when polled with the queue empty, and MillisecondsUntilPauseEnds tells the wait loop how long
 * to sleep. afterCr_ persists between calls, so a CR LF split across reads still makes one Enter.
 */
#include "face/key_decoder.h"

#include <cstdlib>

#include "face/door_text.h"

namespace gatepost {

namespace {

constexpr unsigned char kEsc = 27;
constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kDel = 127;

// The final byte after ESC [ or ESC O, e.g. ESC [ A is Up and ESC O P is F1.
std::optional<NamedKey> CursorKey(char final) {
  switch (final) {
    case 'A':
      return NamedKey::Up;
    case 'B':
      return NamedKey::Down;
    case 'C':
      return NamedKey::Right;
    case 'D':
      return NamedKey::Left;
    case 'H':
      return NamedKey::Home;
    case 'F':
      return NamedKey::End;
    case 'P':
      return NamedKey::F1;
    case 'Q':
      return NamedKey::F2;
    case 'R':
      return NamedKey::F3;
    case 'S':
      return NamedKey::F4;
    default:
      return std::nullopt;
  }
}

// ESC [ n ~ (a modifier after a ';' is passed over).
std::optional<NamedKey> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::Home;
    case 2:
      return NamedKey::Ins;
    case 3:
      return NamedKey::Del;
    case 4:
    case 8:
      return NamedKey::End;
    case 5:
      return NamedKey::PgUp;
    case 6:
      return NamedKey::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      // ESC [ 1 3 ~ gives F1 plus 2; ESC [ 1 7 ~ gives F6, and no number 16 maps.
      return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::F6) + number - 17);
    default:
      return std::nullopt;
  }
}

// A whole CSI sequence: ESC [ parameters final.
std::optional<NamedKey> ControlKey(const std::string& sequence) {
  const char final = sequence.back();
  // The bytes between "ESC [" and the final: "\x1b[1;5C" gives "1;5" and Right, while a report
  // such as "\x1b[12;40R" gives "12;40", which fails the test below and is dropped.
  const std::string parameters = sequence.substr(2, sequence.size() - 3);
  if (final == '~') return TildeKey(std::atoi(parameters.c_str()));
  // A key with a modifier has "1;" first; other parameters make a report (the cursor's place).
  if (!parameters.empty() && parameters != "1" && parameters.rfind("1;", 0) != 0) {
    return std::nullopt;
  }
  if (final == 'K') return NamedKey::End;  // ANSI-BBS terminals
  if (final == '@') return NamedKey::Ins;
  return CursorKey(final);
}

// CSI final bytes; InsideControl covers parameter and intermediate bytes.
bool IsFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

bool InsideControl(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x3F;
}

}  // namespace

void KeyDecoder::Feed(unsigned char byte, long nowMs) {
  // A clock that went back, such as at midnight, also ends the open sequence.
  if (!sequence_.empty() && (nowMs - lastMs_ >= kPauseMs || nowMs < lastMs_)) EndSequence();
  lastMs_ = nowMs;
  if (sequence_.empty()) {
    FromText(byte);
    return;
  }
  sequence_ += static_cast<char>(byte);
  const std::size_t length = sequence_.size();
  if (length == 2) {
    if (byte == '[' || byte == 'O') return;
    // Esc then another key: the Esc, and the key read afresh.
    sequence_.clear();
    keys_.push_back(Key::Named(NamedKey::Esc));
    // If the byte is another Esc, FromText opens a new sequence with it, so Esc Esc [ A gives Esc
    // then Up.
    FromText(byte);
    return;
  }
  if (sequence_[1] == 'O') {
    if (byte == 'M') {
      Finish(NamedKey::Enter);  // the keypad's Enter
    } else {
      // An ESC O sequence is always three bytes: the third ends it, known or not.
      Finish(IsFinal(byte) ? CursorKey(static_cast<char>(byte)) : std::nullopt);
    }
    return;
  }
  // ESC [ [ A .. E: the Linux console's F1 .. F5.
  if (length == 3 && byte == '[') return;
  // The fourth byte after ESC [ [ always ends it; bytes other than A..E are dropped.
  if (length == 4 && sequence_[2] == '[') {
    const bool function = byte >= 'A' && byte <= 'E';
    Finish(function ? std::optional<NamedKey>(
                          static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (byte - 'A')))
                    : std::nullopt);
    return;
  }
  if (IsFinal(byte)) {
    Finish(ControlKey(sequence_));
  } else if (!InsideControl(byte)) {
    // A broken sequence: dropped, and the byte is the caller's own.
    sequence_.clear();
    FromText(byte);
  } else if (length > kLongestSequence) {
    sequence_.clear();
  }
}

std::optional<Key> KeyOfByte(unsigned char byte) {
  switch (byte) {
    case kEsc:
      return Key::Named(NamedKey::Esc);
    case kCr:
      return Key::Named(NamedKey::Enter);
    case kLf:
    case 0:
      // NUL is dropped for telnet's CR NUL; LF is handled by FromText.
      return std::nullopt;
    case kBackspace:
    // Terminals send either BS or DEL for the same key.
    case kDel:
      return Key::Named(NamedKey::Backspace);
    default:
      return Key::Char(CharacterOfCp437(byte));
  }
}

void KeyDecoder::FromText(unsigned char byte) {
  const bool afterCr = afterCr_;
  // Updated for every byte outside a sequence, Esc included, so only a LF right after a CR is
  // swallowed; LF LF gives two Enters.
  afterCr_ = byte == kCr;
  if (byte == kEsc) {
    sequence_.assign(1, static_cast<char>(kEsc));
    return;
  }
  // CR LF (and telnet's CR NUL) is one Enter; a terminal that sends LF alone means Enter by it.
  if (byte == kLf && !afterCr) {
    keys_.push_back(Key::Named(NamedKey::Enter));
    return;
  }
  if (std::optional<Key> key = KeyOfByte(byte)) keys_.push_back(*key);
}

void KeyDecoder::Finish(std::optional<NamedKey> key) {
  sequence_.clear();
  if (key) keys_.push_back(Key::Named(*key));
}

void KeyDecoder::EndSequence() {
  // Only a lone Esc becomes a key; a partial sequence such as ESC [ 1 is discarded.
  if (sequence_.size() == 1) keys_.push_back(Key::Named(NamedKey::Esc));
  sequence_.clear();
}

std::optional<Key> KeyDecoder::Take(long nowMs) {
  // The pause is checked only with the queue empty, so queued keys come out first and a stale Esc
  // follows them on a later call.
  if (keys_.empty() && !sequence_.empty() && (nowMs - lastMs_ >= kPauseMs || nowMs < lastMs_)) {
    EndSequence();
  }
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

long KeyDecoder::MillisecondsUntilPauseEnds(long nowMs) const {
  if (sequence_.empty()) return -1;
  // With lastMs_ at 1000 and nowMs at 1200, 300 ms are left.
  const long left = lastMs_ + kPauseMs - nowMs;
  return left < 0 ? 0 : left;
}

void KeyDecoder::Reset() {
  keys_.clear();
  sequence_.clear();
  // lastMs_ is kept: it matters only while a sequence is open.
  afterCr_ = false;
}

}  // namespace gatepost
