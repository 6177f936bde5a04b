// The caller's screen as the door's output drew it, kept for almost nothing a byte: what is
// sent is logged, and a screen model is fed from the log only when someone looks. The log is
// kept short by dropping what can no longer show: after a stretch of plain text that scrolls
// every row off the screen, the screen depends only on the flow (cursor, modes, region) where
// it began, which a follower of the log knows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "door/seat/screen_model.h"
#include "io/screen_follower.h"

namespace gatepost {

class ScreenRecord {
 public:
  // The log is shortened once it passes `compactAt` bytes, or twice what the last shortening
  // left of it when that is more: a log that cannot be cut short is not read again for every
  // byte added.
  explicit ScreenRecord(std::size_t compactAt = 32 * 1024);

  // Bytes sent to the caller, in the PC character set.
  void Add(std::string_view cp437);
  // The screen they drew.
  const ScreenModel& Screen();
  // Bytes logged and not yet read into the model.
  std::size_t Logged() const { return log_.size(); }
  // For a door going idle: what is logged is read into the model and the log's room given back,
  // so a door waiting at a screen keeps one screen of cells rather than the bytes that drew it.
  void Settle();

 private:
  void Compact();
  // Feeds the model the log's first `count` bytes and drops them.
  void Fold(std::size_t count);

  std::size_t compactAt_;
  std::size_t limit_;
  ScreenModel model_;  // the screen where the log begins
  std::string log_;
  ScreenFollower follower_;
};

}  // namespace gatepost
