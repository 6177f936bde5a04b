#include "door/serial/telnet_filter.h"

#include <memory>

#include "door/serial/line_kinds.h"

namespace gatepost {

namespace {

constexpr unsigned char kSubBegin = 250;
constexpr unsigned char kSubEnd = 240;
constexpr unsigned char kCr = 13;

bool IsOptionVerb(unsigned char byte) {
  return byte >= 251 && byte <= 254;
}

bool greeted = false;

class TelnetLine : public CallerLine {
 public:
  explicit TelnetLine(std::unique_ptr<CallerLine> inner) : inner_(std::move(inner)) {}

  void Close() override { inner_->Close(); }

  void FlushInput() override {
    inner_->FlushInput();
    decoded_.clear();
    next_ = 0;
    decoder_.Reset();
  }

  bool InputWaiting() override {
    Decode();
    return next_ < decoded_.size();
  }

  int ReadByte() override {
    if (!InputWaiting()) return -1;
    return static_cast<unsigned char>(decoded_[next_++]);
  }

  bool Write(std::string_view bytes) override { return inner_->Write(TelnetEscape(bytes)); }
  bool CarrierPresent() override { return inner_->CarrierPresent(); }
  void SetDtr(bool on) override { inner_->SetDtr(on); }
  bool HasModem() const override { return inner_->HasModem(); }
  int PollFd() const override { return next_ < decoded_.size() ? -1 : inner_->PollFd(); }
  bool HandedOver() const override { return inner_->HandedOver(); }

 private:
  // Takes in raw bytes until one for the door comes out or the line has no more; so a wait
  // never sleeps on protocol bytes already read.
  void Decode() {
    if (next_ == decoded_.size()) {
      decoded_.clear();
      next_ = 0;
    }
    while (next_ == decoded_.size() && inner_->InputWaiting()) {
      decoder_.Feed(static_cast<unsigned char>(inner_->ReadByte()), decoded_);
    }
  }

  std::unique_ptr<CallerLine> inner_;
  TelnetDecoder decoder_;
  std::string decoded_;
  std::size_t next_ = 0;
};

}  // namespace

void TelnetDecoder::Feed(unsigned char byte, std::string& out) {
  switch (state_) {
    case State::AfterCr:
      state_ = State::Data;
      if (byte == 0 || byte == '\n') return;
      [[fallthrough]];
    case State::Data:
      if (byte == kTelnetIac) {
        state_ = State::Command;
        return;
      }
      out += static_cast<char>(byte);
      if (byte == kCr) state_ = State::AfterCr;
      return;
    case State::Command:
      if (byte == kTelnetIac) {
        out += static_cast<char>(byte);
        state_ = State::Data;
        return;
      }
      Command(byte);
      return;
    case State::Option:
      state_ = State::Data;
      return;
    case State::Sub:
      if (byte == kTelnetIac) state_ = State::SubCommand;
      return;
    case State::SubCommand:
      if (byte == kTelnetIac) {
        state_ = State::Sub;
      } else if (byte == kSubEnd) {
        state_ = State::Data;
      } else {
        // A client that never ends its subnegotiation must not swallow the call.
        Command(byte);
      }
      return;
  }
}

void TelnetDecoder::Command(unsigned char byte) {
  if (byte == kSubBegin) {
    state_ = State::Sub;
  } else if (IsOptionVerb(byte)) {
    state_ = State::Option;
  } else {
    state_ = State::Data;  // NOP, GA, AYT and the like: nothing for the door
  }
}

std::string TelnetEscape(std::string_view bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (char byte : bytes) {
    escaped += byte;
    if (static_cast<unsigned char>(byte) == kTelnetIac) escaped += byte;
  }
  return escaped;
}

std::string TelnetGreeting() {
  const unsigned char bytes[] = {kTelnetIac, kTelnetWill, kTelnetEcho,
                                 kTelnetIac, kTelnetWill, kTelnetSuppressGoAhead};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::unique_ptr<CallerLine> WithTelnet(std::unique_ptr<CallerLine> line) {
  if (!greeted) {
    greeted = true;
    line->Write(TelnetGreeting());
  }
  return std::make_unique<TelnetLine>(std::move(line));
}

void ForgetTelnetGreeting() {
  greeted = false;
}

}  // namespace gatepost
