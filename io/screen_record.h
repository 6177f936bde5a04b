// The caller's screen as the door's output drew it, kept for almost nothing a byte: what is
// sent is logged, and a screen model is fed from the log only when someone looks. The log is
// kept short by dropping what can no longer show: after the screen is cleared, or after a
// stretch of plain text that scrolls every row off the screen, the screen depends only on the
// flow (cursor, modes, region) where that began, which a follower of the log knows.
#pragma once

#include <cstddef>
#include <memory>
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
  // Bytes logged and not yet read into the model, and the room the log holds for them.
  std::size_t Logged() const { return log_.size(); }
  std::size_t Room() const { return log_.capacity(); }
  // For a door going idle: the screen is kept in the smaller of its two forms, the log since
  // the latest place that left nothing of the screen before it (a menu drawn on a cleared
  // screen: a few kB) or one screen of cells; the other's room is given back.
  void Settle();

 private:
  ScreenModel& Model();
  bool CellsAreSmaller() const { return model_ != nullptr || log_.size() >= sizeof(ScreenModel); }
  // What the log holds before `cut` can no longer show.
  void CutAt(const ScreenFollower::Place& cut);
  void Compact();
  // Feeds the model the log's first `count` bytes and drops them.
  void Fold(std::size_t count);
  // The log's room brought down to what it holds (with `spare`, only when more than half of it
  // is unused), though never below a least room that keeps its buffers out of the heap's cache
  // of small blocks; none when it is empty.
  void ShrinkLog(bool spare);

  std::size_t compactAt_;
  std::size_t limit_;
  // Where the log begins: the screen `model_` holds, or without one a blank screen with this
  // flow.
  ScreenModel::Flow start_;
  std::unique_ptr<ScreenModel> model_;
  std::string log_;
  ScreenFollower follower_;
};

}  // namespace gatepost
