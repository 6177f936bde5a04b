// The sysop's keyboard: keys as a PC keyboard gives them. An ordinary key is one byte
// (Backspace 8, Enter 13, a lone Esc 27); an extended key is byte 0 followed by its scan code
// (Up 48h, Down 50h, Left 4Bh, Right 4Dh, Home 47h, PgUp 49h, PgDn 51h, Ins 52h, Del 53h,
// F1 3Bh .. F10 44h, Alt-X 2Dh, Alt-N 31h). Without a terminal no key ever arrives.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace gatepost {

namespace scan {
constexpr unsigned char kF1 = 0x3B;
constexpr unsigned char kF3 = 0x3D;
constexpr unsigned char kF4 = 0x3E;
constexpr unsigned char kF5 = 0x3F;
constexpr unsigned char kF7 = 0x41;
constexpr unsigned char kF8 = 0x42;
constexpr unsigned char kF9 = 0x43;
constexpr unsigned char kF10 = 0x44;
constexpr unsigned char kHome = 0x47;
constexpr unsigned char kUp = 0x48;
constexpr unsigned char kPgUp = 0x49;
constexpr unsigned char kLeft = 0x4B;
constexpr unsigned char kRight = 0x4D;
constexpr unsigned char kEnd = 0x4F;
constexpr unsigned char kDown = 0x50;
constexpr unsigned char kPgDn = 0x51;
constexpr unsigned char kIns = 0x52;
constexpr unsigned char kDel = 0x53;
constexpr unsigned char kAltX = 0x2D;
constexpr unsigned char kAltN = 0x31;
}  // namespace scan

// The sysop's keys from both of the places the sysop types (this terminal and the attached
// ones) wait in one queue, in the order they came, until the door takes them.
class LocalKeyboard {
 public:
  // inFd -1: no keyboard.
  explicit LocalKeyboard(int inFd = -1) : inFd_(inFd) {}

  // The next key, or the empty text when none is waiting. Never blocks (but for the short
  // look at whether an Esc starts a sequence).
  std::string NextKey();
  // The descriptor to wait on, -1 when there is none.
  int PollFd() const { return inFd_; }
  // True when keys, or bytes that may become keys, are waiting.
  bool HasPending() const { return !keys_.empty() || !typed_.empty(); }
  // True when bytes read from the terminal wait to be sorted into keys.
  bool HasUnsortedBytes() const { return !typed_.empty(); }
  // Takes in the keys typed so far and takes out the first one for which `wanted` holds (the
  // empty text when none does); the others keep their place and order. For a key that acts
  // while the door is busy, ahead of keys that wait for the next prompt.
  std::string TakeFirst(bool (*wanted)(const std::string& key));
  // Bytes typed on another terminal (an attached sysop's), taken as if typed here. Each piece
  // holds whole keys: an Esc at its end is the Esc key.
  void Feed(std::string_view bytes);
  // Whether the key NextKey gave last came through Feed rather than from this terminal.
  bool LastKeyFed() const { return lastTakenFed_; }
  // Bytes of the keys waiting, for a bound on how much a terminal may type ahead.
  std::size_t PendingBytes() const { return queuedBytes_ + typed_.size(); }
  // How many bytes Feed has taken in all: a change tells a wait that keys came.
  unsigned long FedBytes() const { return fed_; }
  // Drops the ordinary keys typed so far; the sysop's extended keys stay to be taken.
  void DropTypedKeys();

 private:
  struct Key {
    std::string key;
    bool fed;
  };
  void ReadAvailable(int waitMs);
  // Sorts the bytes read from the terminal into keys; a sequence still arriving stays unless
  // `waitForRest` lets it wait for its end.
  void SortTyped(bool waitForRest);
  void Queue(std::string key, bool fed);

  int inFd_;
  std::string typed_;  // read from the terminal, not yet keys
  std::deque<Key> keys_;
  std::size_t queuedBytes_ = 0;
  unsigned long fed_ = 0;
  bool lastTakenFed_ = false;
};

// The first key in bytes read from the terminal: the key (empty for bytes that make none, such
// as an unknown sequence) and how many bytes it takes. Length 0 asks for more bytes when these
// may start a longer sequence, unless `complete` says no more are coming: then a lone Esc is
// the Esc key and an unfinished sequence is dropped whole.
struct KeyBytes {
  std::string key;
  std::size_t length = 0;
};
KeyBytes FirstKey(std::string_view bytes, bool complete);

// The platform's keyboard (door/platform.h); none unless another is installed.
LocalKeyboard& Keyboard();

// An extended key as NextKey returns it.
std::string ExtendedKey(unsigned char scanCode);

}  // namespace gatepost
