#include "io/screen_record.h"

#include <algorithm>

#include "door/lowlevel/cp437.h"

namespace gatepost {

ScreenRecord::ScreenRecord(std::size_t compactAt)
    : compactAt_(compactAt), limit_(compactAt), follower_(start_) {}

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
  return Model();
}

void ScreenRecord::Settle() {
  if (const ScreenFollower::Place cut = follower_.LatestCut(); cut.at > 0) CutAt(cut);
  if (model_ != nullptr || log_.size() >= sizeof(ScreenModel)) Screen();
  log_.shrink_to_fit();
}

ScreenModel& ScreenRecord::Model() {
  if (model_ == nullptr) {
    model_ = std::make_unique<ScreenModel>();
    model_->Restart(start_);
  }
  return *model_;
}

void ScreenRecord::CutAt(const ScreenFollower::Place& cut) {
  start_ = cut.flow;
  model_.reset();
  log_.erase(0, cut.at);
  follower_.Drop(cut.at);
}

void ScreenRecord::Fold(std::size_t count) {
  if (count == 0 && model_ == nullptr) return;
  Model().Feed(Cp437UpperHalfToUtf8(std::string_view(log_).substr(0, count)));
  log_.erase(0, count);
  follower_.Drop(count);
}

void ScreenRecord::Compact() {
  if (const ScreenFollower::Place cut = follower_.LatestCut(); cut.at > 0) {
    CutAt(cut);
    return;
  }
  // Line advances that may yet make a cut are kept while they are few bytes.
  std::size_t fold = follower_.Stopped();
  const std::size_t plainFrom = follower_.PlainFrom();
  if (plainFrom < fold && fold - plainFrom <= compactAt_ / 2) fold = plainFrom;
  Fold(fold);
}

}  // namespace gatepost
