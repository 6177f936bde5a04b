// A layer over another caller line that changes the bytes on their way (telnet, UTF-8): what
// the caller sends is decoded a byte at a time, in whatever pieces it arrives; what the door
// sends is encoded whole.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "door/serial/caller_line.h"

namespace gatepost {

class FilterLine : public CallerLine {
 public:
  explicit FilterLine(std::unique_ptr<CallerLine> inner) : inner_(std::move(inner)) {}

  void Close() override { inner_->Close(); }
  void FlushInput() override;
  bool InputWaiting() override;
  int ReadByte() override;
  bool Write(std::string_view bytes) override { return inner_->Write(Encode(bytes)); }
  bool CarrierPresent() override { return inner_->CarrierPresent(); }
  void SetDtr(bool on) override { inner_->SetDtr(on); }
  bool HasModem() const override { return inner_->HasModem(); }
  int PollFd() const override { return next_ < decoded_.size() ? -1 : inner_->PollFd(); }
  bool HandedOver() const override { return inner_->HandedOver(); }
  bool SerialPort() const override { return inner_->SerialPort(); }
  int ReadFd() const override { return inner_->ReadFd(); }
  int WriteFd() const override { return inner_->WriteFd(); }
  bool CarrierNeedsLooks() const override { return inner_->CarrierNeedsLooks(); }

 protected:
  // Appends what the caller's byte stands for (nothing, or some bytes for the door) to `out`.
  virtual void Decode(unsigned char byte, std::string& out) = 0;
  // Forgets a sequence half taken in.
  virtual void ResetDecoder() = 0;
  // The door's bytes as the inner line must receive them: `bytes` themselves when nothing
  // changes, else the filter's own copy, good until the next call.
  virtual std::string_view Encode(std::string_view bytes) = 0;

 private:
  // Takes in the inner line's bytes until one for the door comes out or the line has no more;
  // so a wait never sleeps on bytes already read.
  void TakeIn();

  std::unique_ptr<CallerLine> inner_;
  std::string decoded_;
  std::size_t next_ = 0;
};

}  // namespace gatepost
