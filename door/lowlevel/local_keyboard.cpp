#include "door/lowlevel/local_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace gatepost {

namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscapeWaitMs = 50;

struct SequenceKey {
  std::string_view sequence;  // after the Esc
  unsigned char scanCode;
};

// clang-format off
constexpr SequenceKey kSequences[] = {
  {"[A", scan::kUp}, {"[B", scan::kDown}, {"[C", scan::kRight}, {"[D", scan::kLeft},
  {"OA", scan::kUp}, {"OB", scan::kDown}, {"OC", scan::kRight}, {"OD", scan::kLeft},
  {"[H", scan::kHome}, {"OH", scan::kHome}, {"[1~", scan::kHome}, {"[7~", scan::kHome},
  {"[F", scan::kEnd}, {"OF", scan::kEnd}, {"[4~", scan::kEnd}, {"[8~", scan::kEnd},
  {"[2~", scan::kIns}, {"[3~", scan::kDel}, {"[5~", scan::kPgUp}, {"[6~", scan::kPgDn},
  {"OP", 0x3B}, {"OQ", 0x3C}, {"OR", scan::kF3}, {"OS", scan::kF4},
  {"[11~", 0x3B}, {"[12~", 0x3C}, {"[13~", scan::kF3}, {"[14~", scan::kF4},
  {"[[A", 0x3B}, {"[[B", 0x3C}, {"[[C", scan::kF3}, {"[[D", scan::kF4}, {"[[E", scan::kF5},
  {"[15~", scan::kF5}, {"[17~", 0x40}, {"[18~", scan::kF7}, {"[19~", scan::kF8},
  {"[20~", scan::kF9}, {"[21~", scan::kF10},
  {"x", scan::kAltX}, {"X", scan::kAltX}, {"n", scan::kAltN}, {"N", scan::kAltN},
};
// clang-format on

bool IsFinalByte(char c) {
  return c >= 0x40 && c <= 0x7e;
}

// Length of the escape sequence at the start of text (which begins with Esc), 0 when it is
// not complete yet.
std::size_t SequenceLength(std::string_view text) {
  if (text.size() < 2) return 0;
  char kind = text[1];
  if (kind == 'O') return text.size() >= 3 ? 3 : 0;
  if (kind != '[') return 2;  // Alt and a key
  std::size_t i = 2;
  if (i < text.size() && text[i] == '[') return text.size() >= 4 ? 4 : 0;  // Linux console F1..F5
  for (; i < text.size(); ++i) {
    if (IsFinalByte(text[i])) return i + 1;
  }
  return 0;
}

std::string KeyOfSequence(std::string_view sequence) {
  // Modifiers (ESC [ 1 ; 5 A and the like) are dropped: the key is what counts.
  std::string plain(sequence);
  std::size_t semicolon = plain.find(';');
  if (semicolon != std::string::npos && plain.size() >= 2) {
    char final = plain.back();
    std::string number = plain.substr(1, semicolon - 1);
    plain = "[" + (number == "1" ? std::string() : number) + final;
  }
  for (const SequenceKey& key : kSequences) {
    if (key.sequence == plain) return ExtendedKey(key.scanCode);
  }
  return std::string();
}

}  // namespace

std::string ExtendedKey(unsigned char scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

void LocalKeyboard::ReadAvailable(int waitMs) {
  if (inFd_ < 0) return;
  pollfd readable{inFd_, POLLIN, 0};
  if (::poll(&readable, 1, waitMs) <= 0 || !(readable.revents & POLLIN)) return;
  char buffer[256];
  ssize_t count = ::read(inFd_, buffer, sizeof buffer);
  if (count > 0) {
    typed_.append(buffer, static_cast<std::size_t>(count));
  } else if (count == 0) {
    inFd_ = -1;  // the terminal has gone: no more keys
  }
}

KeyBytes FirstKey(std::string_view bytes, bool complete) {
  if (bytes.empty()) return {};
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first != 27) {
    if (first == 127) return {std::string(1, '\b'), 1};
    if (first == 10) return {std::string(1, '\r'), 1};
    return {std::string(1, static_cast<char>(first)), 1};
  }
  if (bytes.size() == 1 || bytes[1] == 27) {
    if (bytes.size() == 1 && !complete) return {};
    return {std::string(1, '\x1b'), 1};
  }
  std::size_t length = SequenceLength(bytes);
  if (length == 0) {
    if (!complete) return {};
    length = bytes.size();  // a broken sequence: dropped
  }
  return {KeyOfSequence(bytes.substr(1, length - 1)), length};
}

void LocalKeyboard::Queue(std::string key, bool fed) {
  queuedBytes_ += key.size();
  keys_.push_back(Key{std::move(key), fed});
}

void LocalKeyboard::SortTyped(bool waitForRest) {
  while (!typed_.empty()) {
    KeyBytes next = FirstKey(typed_, false);
    // An Esc waits a moment, twice at most, for the rest of its sequence.
    for (int waits = 0; next.length == 0; ++waits) {
      if (!waitForRest) return;
      const std::size_t had = typed_.size();
      ReadAvailable(kEscapeWaitMs);
      next = FirstKey(typed_, waits == 1 || typed_.size() == had);
    }
    if (!next.key.empty()) Queue(std::move(next.key), false);
    typed_.erase(0, next.length);
  }
}

void LocalKeyboard::Feed(std::string_view bytes) {
  // Keys this terminal typed before keep their place ahead of these.
  ReadAvailable(0);
  SortTyped(false);
  fed_ += bytes.size();
  while (!bytes.empty()) {
    KeyBytes next = FirstKey(bytes, true);
    if (!next.key.empty()) Queue(std::move(next.key), true);
    bytes.remove_prefix(next.length);
  }
}

std::string LocalKeyboard::NextKey() {
  if (keys_.empty()) {
    ReadAvailable(0);
    SortTyped(true);
  }
  if (keys_.empty()) return std::string();
  Key next = std::move(keys_.front());
  keys_.pop_front();
  queuedBytes_ -= next.key.size();
  lastTakenFed_ = next.fed;
  return std::move(next.key);
}

std::string LocalKeyboard::TakeFirst(bool (*wanted)(const std::string& key)) {
  ReadAvailable(0);
  SortTyped(true);
  for (auto at = keys_.begin(); at != keys_.end(); ++at) {
    if (!wanted(at->key)) continue;
    std::string key = std::move(at->key);
    lastTakenFed_ = at->fed;
    keys_.erase(at);
    queuedBytes_ -= key.size();
    return key;
  }
  return std::string();
}

void LocalKeyboard::DropTypedKeys() {
  for (std::size_t before = typed_.size() + 1; typed_.size() != before;) {
    before = typed_.size();
    ReadAvailable(0);
  }
  // A sequence still arriving is a sysop key on its way: it stays.
  SortTyped(false);
  std::erase_if(keys_, [this](const Key& one) {
    const bool ordinary = one.key.size() == 1 && one.key[0] != 27;
    if (ordinary) queuedBytes_ -= one.key.size();
    return ordinary;
  });
}

}  // namespace gatepost
