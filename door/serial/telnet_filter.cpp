/*
 * Strips telnet protocol bytes from what the client sends, one byte at a time through a small
 * state machine, and doubles each 255 the door sends. TelnetLine plugs the decoder and the escaper
 * into a FilterLine. WithTelnet wraps a line and writes the greeting once per run, until
 * ForgetTelnetGreeting.
 */
#include "door/serial/telnet_filter.h"

#include <memory>

#include "door/serial/filter_line.h"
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

class TelnetLine : public FilterLine {
 public:
  explicit TelnetLine(std::unique_ptr<CallerLine> inner) : FilterLine(std::move(inner)) {}

 protected:
  void Decode(unsigned char byte, std::string& out) override { decoder_.Feed(byte, out); }
  void ResetDecoder() override { decoder_.Reset(); }
  std::string_view Encode(std::string_view bytes) override {
    // Output without a 255 passes through untouched; otherwise the escaped copy is held in
    // escaped_, so the returned view stays valid until the next Encode.
    if (bytes.find(static_cast<char>(kTelnetIac)) == std::string_view::npos) return bytes;
    escaped_ = TelnetEscape(bytes);
    return escaped_;
  }

 private:
  TelnetDecoder decoder_;
  std::string escaped_;
};

}  // namespace

void TelnetDecoder::Feed(unsigned char byte, std::string& out) {
  switch (state_) {
    // This is the byte after a CR: a NUL or LF that completes the telnet newline is dropped, so CR
    // LF gives one CR, and any other byte is handled as data.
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
    // The option byte after a verb from 251 to 254 is dropped without an answer.
    case State::Option:
      state_ = State::Data;
      return;
    // Inside a subnegotiation every byte is dropped until an IAC.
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
    // Example: the bytes 65 255 come out as 65 255 255.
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
