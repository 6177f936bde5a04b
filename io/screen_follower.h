// A stream of bytes for the caller's screen followed as a screen model reads it, without its
// cells: the flow (cursor, saved cursor, modes, scroll region) after what was read, and the
// places where the stream can be cut, those from which nothing of the screen before is left:
// a sequence that erases the whole screen, or plain text that advances the line enough times
// to scroll every row of a screen-wide region away. Each byte is read once, whatever the pieces
// it comes in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/seat/screen_model.h"

namespace gatepost {

class ScreenFollower {
 public:
  // Line advances (line feeds and wraps) of plain text after which no row of what was on the
  // screen before is left, from any row the cursor was on.
  static constexpr std::size_t kLinesThatClear = 2 * ScreenModel::kRows - 1;

  // A place in the log and the flow there, before its byte.
  struct Place {
    std::size_t at = 0;
    ScreenModel::Flow flow;
  };

  explicit ScreenFollower(const ScreenModel::Flow& flow) : flow_(flow) {}

  // Reads `log` on from where the last reading stopped: the log is what was read then with
  // bytes added. It stops before a sequence the log ends in the middle of.
  void Read(std::string_view log);
  // Where the reading stopped, between sequences and glyphs.
  std::size_t Stopped() const { return read_; }
  // The latest cut in what was read; `at` 0 when there is none.
  Place LatestCut() const;
  // Where the line advances of the plain text being read begin: they may make a cut with what
  // comes next. Past the end of the log when there are none.
  std::size_t PlainFrom() const;
  // The log's first `count` bytes (no more than was read) are gone.
  void Drop(std::size_t count);

 private:
  std::size_t Escape(std::string_view log, std::size_t at);
  void Control(std::size_t at, char byte);
  void Glyphs(std::size_t at, std::size_t count);
  // A line advance of plain text: where it is and what plain text may have changed of the flow
  // by then (the saved cursor and the region stay as they were where it began).
  struct Advance {
    std::size_t at = 0;
    std::uint8_t row = 0;
    std::uint8_t col = 0;
    ScreenModel::Pen pen;
    bool pendingWrap = false;
    bool autowrap = true;
    bool cursorVisible = true;
  };

  void LineAdvance(std::size_t at) {
    const ScreenModel::Cursor& cursor = flow_.cursor;
    lines_[count_ % kLinesThatClear] = {at,
                                        static_cast<std::uint8_t>(cursor.row),
                                        static_cast<std::uint8_t>(cursor.col),
                                        cursor.pen,
                                        flow_.pendingWrap,
                                        flow_.autowrap,
                                        flow_.cursorVisible};
    ++count_;
  }
  // Plain text ends: the last place in it that had enough line advances after it is a cut.
  void EndPlain() {
    if (ScrolledAway()) cut_ = OldestPlace();
    count_ = 0;
  }
  const Advance& Oldest() const {
    return lines_[count_ < kLinesThatClear ? 0 : count_ % kLinesThatClear];
  }
  Place OldestPlace() const;
  bool ScrolledAway() const { return count_ >= kLinesThatClear && flow_.WholeScreenScrolls(); }

  ScreenModel::Flow flow_;
  std::size_t read_ = 0;
  Place cut_;
  // The latest line advances of the plain text being read, and how many it has had.
  std::array<Advance, kLinesThatClear> lines_{};
  std::size_t count_ = 0;
};

}  // namespace gatepost
