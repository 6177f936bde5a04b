#include "io/screen_record.h"

#include <algorithm>

#include "door/lowlevel/cp437.h"

namespace gatepost {

ScreenRecord::ScreenRecord(std::size_t compactAt)
    : compactAt_(compactAt), limit_(compactAt), follower_(model_.Flowing()) {}

void ScreenRecord::Add(std::string_view cp437) {
  log_.append(cp437);
  follower_.Read(log_);
  if (log_.size() <= limit_) return;
  Compact();
  limit_ = std::max(compactAt_, 2 * log_.size());
  // A screen file's worth of room is not kept for the rest of the call.
  if (log_.capacity() > 2 * limit_) log_.shrink_to_fit();
}

// A sequence the log ends in the middle of shows nothing yet: it stays in the log.
const ScreenModel& ScreenRecord::Screen() {
  Fold(follower_.Stopped());
  return model_;
}

void ScreenRecord::Settle() {
  Screen();
  log_.shrink_to_fit();
}

void ScreenRecord::Fold(std::size_t count) {
  model_.Feed(Cp437UpperHalfToUtf8(std::string_view(log_).substr(0, count)));
  log_.erase(0, count);
  follower_.Drop(count);
}

void ScreenRecord::Compact() {
  const ScreenFollower::Place cut = follower_.LatestCut();
  if (cut.at > 0 && cut.flow.WholeScreenScrolls()) {
    model_.Restart(cut.flow);
    log_.erase(0, cut.at);
    follower_.Drop(cut.at);
    return;
  }
  // Line advances that may yet make a cut are kept while they are few bytes.
  std::size_t fold = follower_.Stopped();
  const std::size_t plainFrom = follower_.PlainFrom();
  if (plainFrom < fold && fold - plainFrom <= compactAt_ / 2) fold = plainFrom;
  Fold(fold);
}

}  // namespace gatepost
