// The caller's screen as the door's output drew it, kept for almost nothing a byte: what is
// sent is logged, and a screen model is fed from the log only when someone looks. The log is
// kept short by dropping what can no longer show: after a stretch of plain text that scrolls
// every row off the screen, the screen depends only on the modes in force when it began and on
// the column it began in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "door/seat/screen_model.h"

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

  // Line advances (line feeds and wraps) of plain text after which no row of what was on the
  // screen before is left.
  static constexpr int kLinesThatClear = 2 * ScreenModel::kRows - 1;

 private:
  void Compact();
  // Feeds the model the log's first `count` bytes and drops them.
  void Fold(std::size_t count);

  std::size_t compactAt_;
  std::size_t limit_;
  ScreenModel model_;
  std::string log_;
};

}  // namespace gatepost
