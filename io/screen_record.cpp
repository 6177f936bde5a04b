#include "io/screen_record.h"

#include <algorithm>
#include <array>

#include "door/lowlevel/cp437.h"

namespace gatepost {

namespace {

// The log's room is never less: a smaller buffer left behind as the log grows would stay cached
// by the heap for its size, holding a page that the idle door could give back.
constexpr std::size_t kLeastRoom = 1280;
// Bytes the follower may leave unread: a typed key's echo is read with the next keys', once for
// many of them, and not while the caller waits for the next echo.
constexpr std::size_t kUnreadAtMost = 2048;
// The log's bytes a fold turns into the model's UTF-8 at a time.
constexpr std::size_t kFoldPiece = 1024;

}  // namespace

ScreenRecord::ScreenRecord(std::size_t compactAt)
    : compactAt_(compactAt), limit_(compactAt), follower_(start_) {}

void ScreenRecord::Add(std::string_view cp437) {
  if (log_.capacity() < kLeastRoom) log_.reserve(std::max(kLeastRoom, log_.size() + cp437.size()));
  // Once a screen of cells is the smaller form, a full log is folded into them rather than
  // grown: a caller typing on moves no heap, which would give the door memory to give back
  // at every wait.
  if (log_.size() + cp437.size() > log_.capacity() && CellsAreSmaller()) Screen();
  log_.append(cp437);
  if (log_.size() <= limit_) {
    if (log_.size() - follower_.Stopped() >= kUnreadAtMost) follower_.Read(log_);
    return;
  }
  Compact();
  limit_ = std::max(compactAt_, 2 * log_.size());
  // A screen file's worth of room is not kept for the rest of the call.
  if (log_.capacity() > 2 * limit_) ShrinkLog(false);
}

// A sequence the log ends in the middle of shows nothing yet: it stays in the log.
const ScreenModel& ScreenRecord::Screen() {
  follower_.Read(log_);
  Fold(follower_.Stopped());
  return Model();
}

// A screen drawn since the last time leaves the log's room as its drawing grew it: that goes.
// Without one the door was typed at, and room up to twice what the log holds stays, which the
// typing goes on filling: a log brought down to its size at every wait would grow the heap at
// the next key, each time giving reason to give memory back again.
void ScreenRecord::Settle() {
  follower_.Read(log_);
  const ScreenFollower::Place cut = follower_.LatestCut();
  if (cut.at > 0) CutAt(cut);
  if (CellsAreSmaller()) Screen();
  ShrinkLog(cut.at == 0);
}

void ScreenRecord::ShrinkLog(bool spare) {
  if (log_.empty()) {
    std::string().swap(log_);
    return;
  }
  const std::size_t room = std::max(kLeastRoom, log_.size());
  if (log_.capacity() <= (spare ? 2 * room : room)) return;
  std::string kept;
  kept.reserve(room);
  kept = log_;
  log_.swap(kept);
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
  // A piece at a time through the stack: a fold takes no room on the heap, which would be
  // given back at the next wait and taken again at the next fold.
  ScreenModel& model = Model();
  std::array<char, kFoldPiece * kLongestUtf8Form> utf8;
  for (std::size_t at = 0; at < count; at += kFoldPiece) {
    const std::string_view piece =
        std::string_view(log_).substr(at, std::min(kFoldPiece, count - at));
    model.Feed(std::string_view(utf8.data(), Cp437UpperHalfToUtf8(piece, utf8.data())));
  }
  log_.erase(0, count);
  follower_.Drop(count);
}

void ScreenRecord::Compact() {
  follower_.Read(log_);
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
