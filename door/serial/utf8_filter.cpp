#include "door/serial/utf8_filter.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "door/lowlevel/cp437.h"
#include "door/serial/filter_line.h"
#include "door/serial/line_kinds.h"

namespace gatepost {

namespace {

constexpr char kUnknown = '?';
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;
// After Esc: DCS, SS3, SOS, CSI, ST, OSC, PM, APC.
constexpr const char* kSequenceFinals = "POX[\\]^_";

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

class Utf8Line : public FilterLine {
 public:
  explicit Utf8Line(std::unique_ptr<CallerLine> inner) : FilterLine(std::move(inner)) {}

 protected:
  void Decode(unsigned char byte, std::string& out) override { decoder_.Feed(byte, out); }
  void ResetDecoder() override { decoder_.Reset(); }
  std::string_view Encode(std::string_view bytes) override {
    const bool plain = std::none_of(bytes.begin(), bytes.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 128; });
    if (plain) return bytes;
    // The buffer only grows, so that a long call does not clear it again and again.
    if (encoded_.size() < bytes.size() * kLongestUtf8Form) {
      encoded_.resize(bytes.size() * kLongestUtf8Form);
    }
    return {encoded_.data(), Cp437UpperHalfToUtf8(bytes, encoded_.data())};
  }

 private:
  Utf8Decoder decoder_;
  std::vector<char> encoded_;
};

}  // namespace

void Utf8Decoder::Feed(unsigned char byte, std::string& out) {
  if (missing_ > 0 && IsContinuation(byte)) {
    character_ = character_ << 6 | (byte & 0x3Fu);
    if (--missing_ == 0) Finish(out);
    return;
  }
  if (missing_ > 0) {
    out += kUnknown;  // a sequence cut short by the next character
    missing_ = 0;
  }
  if (byte < 0x80) {
    out += static_cast<char>(byte);
  } else if (byte >= 0xC2 && byte <= 0xDF) {
    Start(byte & 0x1Fu, 1, 0x80);
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    Start(byte & 0x0Fu, 2, 0x800);
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    Start(byte & 0x07u, 3, 0x10000);
  } else {
    out += kUnknown;  // a stray continuation, or a byte UTF-8 never uses
  }
}

void Utf8Decoder::Start(char32_t bits, int continuations, char32_t smallest) {
  character_ = bits;
  missing_ = continuations;
  smallest_ = smallest;
}

void Utf8Decoder::Finish(std::string& out) const {
  const bool valid = character_ >= smallest_ && character_ <= 0x10FFFF &&
                     !(character_ >= 0xD800 && character_ <= 0xDFFF);
  if (valid && character_ >= kFirstC1 && character_ <= kLastC1) {
    // The 7-bit form of a C1 control that begins or ends a sequence, so that the sequence is
    // read as the Esc form it equals; another C1 control is nothing the caller typed.
    const auto final = static_cast<char>(character_ - 0x40);
    if (std::string_view(kSequenceFinals).find(final) != std::string_view::npos) {
      out += '\x1b';
      out += final;
    }
    return;
  }
  const int byte = valid ? Cp437UpperHalfByteOf(character_) : -1;
  out += byte >= 0 ? static_cast<char>(byte) : kUnknown;
}

std::unique_ptr<CallerLine> WithUtf8(std::unique_ptr<CallerLine> line) {
  return std::make_unique<Utf8Line>(std::move(line));
}

}  // namespace gatepost
