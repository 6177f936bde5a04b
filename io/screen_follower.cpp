#include "io/screen_follower.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "door/lowlevel/cp437.h"

namespace gatepost {

namespace {

constexpr int kLastColumn = ScreenModel::kColumns - 1;
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// How many bytes from `at` on are glyphs (no control, no DEL), sixteen at a time where it can:
// most of a screen file is glyphs.
std::size_t GlyphRun(const char* at, const char* end) {
  using Bytes = std::uint8_t __attribute__((vector_size(16)));
  const char* const from = at;
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - at >= 16; at += 16) {
      Bytes bytes;
      std::memcpy(&bytes, at, sizeof bytes);
      const auto stops = (bytes < 0x20) | (bytes == 0x7f);
      std::uint64_t halves[2];
      std::memcpy(halves, &stops, sizeof halves);
      if ((halves[0] | halves[1]) == 0) continue;
      const int first =
          halves[0] != 0 ? std::countr_zero(halves[0]) / 8 : 8 + std::countr_zero(halves[1]) / 8;
      return static_cast<std::size_t>(at - from + first);
    }
  }
  while (at < end && static_cast<unsigned char>(*at) >= 0x20 && *at != 0x7f)
    ++at;
  return static_cast<std::size_t>(at - from);
}

// Sequences that leave text plain: colours and private modes, cursor forward and back, erasing
// in the row. Any other may move the cursor off its row or draw elsewhere.
bool KeepsPlain(std::string_view params, char final) {
  return (!params.empty() && params[0] == '?') || final == 'm' || final == 'C' || final == 'D' ||
         final == 'K';
}

}  // namespace

void ScreenFollower::Read(std::string_view log) {
  const char* const data = log.data();
  const std::size_t end = log.size();
  std::size_t at = read_;
  while (at < end) {
    const std::size_t glyphs = GlyphRun(data + at, data + end);
    if (glyphs > 0) {
      Glyphs(at, glyphs);
      at += glyphs;
      continue;
    }
    if (data[at] != '\x1b') {
      Control(at, data[at]);
      ++at;
      continue;
    }
    const std::size_t next = Escape(log, at);
    if (next == kNone) break;
    at = next;
  }
  read_ = at;
}

// An escape and what follows, as the model takes them (it reads the upper half as UTF-8, two
// or three bytes a glyph); where it goes on after them, none when the log ends first.
std::size_t ScreenFollower::Escape(std::string_view log, std::size_t at) {
  if (at + 1 == log.size()) return kNone;
  const char second = log[at + 1];
  if (second != '[') {
    // ESC 7 and ESC 8 save and restore the cursor; any other byte after an escape is dropped
    // with it.
    if (second == '7' || second == '8') {
      EndPlain();
      second == '7' ? flow_.Save() : flow_.Restore();
    }
    return at + 2;
  }
  if (ScreenModel::Numbers numbers; numbers.Read(log.substr(at))) {
    const bool colour = numbers.final == 'm';
    if (colour || numbers.final == 'H' || numbers.final == 'f') {
      // A position may take the cursor off its row; a colour leaves text plain.
      if (!colour) EndPlain();
      flow_.Sequence(numbers);
      return at + numbers.length;
    }
  }
  std::size_t length = 2;
  for (std::size_t next = at + 2; next < log.size(); ++next) {
    const auto byte = static_cast<unsigned char>(log[next]);
    if (byte >= 0x40 && byte <= 0x7e) {
      const std::string_view params = log.substr(at + 2, next - at - 2);
      const char final = static_cast<char>(byte);
      if (!KeepsPlain(params, final)) EndPlain();
      if (ScreenModel::ErasesAll(params, final)) cut_ = {at, flow_};
      flow_.Sequence(params, final);
      return next + 1;
    }
    length += byte < 0x80 ? 1 : Cp437Glyph(byte).size();
    if (length >= ScreenModel::kLongestSequence) return next + 1;
  }
  return kNone;
}

void ScreenFollower::Control(std::size_t at, char byte) {
  ScreenModel::Cursor& cursor = flow_.cursor;
  switch (byte) {
    case '\b':
      flow_.pendingWrap = false;
      if (cursor.col > 0) --cursor.col;
      break;
    case '\t':
      cursor.col = std::min((cursor.col / 8 + 1) * 8, kLastColumn);
      break;
    case '\n':
      LineAdvance(at);
      flow_.LineFeed();
      break;
    case '\r':
      flow_.pendingWrap = false;
      cursor.col = 0;
      break;
    default:
      break;
  }
}

// Glyphs written from the cursor on: a pending wrap advances the line before the next one.
void ScreenFollower::Glyphs(std::size_t at, std::size_t count) {
  ScreenModel::Cursor& cursor = flow_.cursor;
  while (count > 0) {
    if (flow_.pendingWrap) {
      LineAdvance(at);
      cursor.col = 0;
      flow_.LineFeed();
    }
    const auto room = static_cast<std::size_t>(ScreenModel::kColumns - cursor.col);
    if (count < room) {
      cursor.col += static_cast<int>(count);
      return;
    }
    at += room;
    count -= room;
    cursor.col = kLastColumn;
    flow_.pendingWrap = flow_.autowrap;
    // Without autowrap the rest of them are written over the last column.
    if (!flow_.autowrap) return;
  }
}

ScreenFollower::Place ScreenFollower::OldestPlace() const {
  const Advance& oldest = Oldest();
  Place place{oldest.at, flow_};
  place.flow.cursor = {oldest.row, oldest.col, oldest.pen};
  place.flow.pendingWrap = oldest.pendingWrap;
  place.flow.autowrap = oldest.autowrap;
  place.flow.cursorVisible = oldest.cursorVisible;
  return place;
}

ScreenFollower::Place ScreenFollower::LatestCut() const {
  return ScrolledAway() ? OldestPlace() : cut_;
}

std::size_t ScreenFollower::PlainFrom() const {
  return count_ > 0 ? Oldest().at : kNone;
}

void ScreenFollower::Drop(std::size_t count) {
  read_ -= count;
  cut_.at = cut_.at > count ? cut_.at - count : 0;
  // The line advances of the plain text being read count only while all of them are left.
  if (count_ > 0 && Oldest().at < count) count_ = 0;
  const std::size_t kept = std::min(count_, kLinesThatClear);
  for (std::size_t back = 1; back <= kept; ++back)
    lines_[(count_ - back) % kLinesThatClear].at -= count;
}

}  // namespace gatepost
