/*
 * Passes the inner line's bytes through `Decode` one at a time into `decoded_` until one is ready
 * for the door; a flush also drops any half-decoded sequence.
 */
#include "door/serial/filter_line.h"

namespace gatepost {

void FilterLine::FlushInput() {
  inner_->FlushInput();
  decoded_.clear();
  next_ = 0;
  ResetDecoder();
}

bool FilterLine::InputWaiting() {
  TakeIn();
  return next_ < decoded_.size();
}

int FilterLine::ReadByte() {
  if (!InputWaiting()) return -1;
  return static_cast<unsigned char>(decoded_[next_++]);
}

void FilterLine::TakeIn() {
  if (next_ == decoded_.size()) {
    decoded_.clear();
    next_ = 0;
  }
  while (next_ == decoded_.size() && inner_->InputWaiting()) {
    Decode(static_cast<unsigned char>(inner_->ReadByte()), decoded_);
  }
}

}  // namespace gatepost
