// The decoder of a UTF-8 caller's input on whatever the caller sends: it never crashes, never
// gives more bytes than it took, gives the same whatever pieces the bytes come in, and gives
// back exactly the PC characters the door's own encoding put on the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/lowlevel/cp437.h"
#include "door/serial/utf8_filter.h"

namespace {

std::string Decoded(std::string_view bytes, std::size_t piece) {
  gatepost::Utf8Decoder decoder;
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    for (char byte : bytes.substr(at, piece))
      decoder.Feed(static_cast<unsigned char>(byte), out);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string whole = Decoded(bytes, size == 0 ? 1 : size);
  if (whole.size() > size) __builtin_trap();
  if (Decoded(bytes, 3) != whole) __builtin_trap();
  if (Decoded(gatepost::Cp437UpperHalfToUtf8(bytes), 7) != bytes) __builtin_trap();
  return 0;
}
