// The telnet decoder on whatever a client sends: it never crashes, never makes more bytes than
// it took, and gives back exactly what the door's own escaping of a text put on the wire.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/serial/telnet_filter.h"

namespace {

std::string Decoded(std::string_view bytes) {
  gatepost::TelnetDecoder decoder;
  std::string out;
  for (char byte : bytes)
    decoder.Feed(static_cast<unsigned char>(byte), out);
  return out;
}

// What a text is once it has been through the line: Enter is one CR, so a NUL or LF right
// after a CR is not kept.
std::string AsEntered(std::string_view text) {
  std::string out;
  bool afterCr = false;
  for (char byte : text) {
    if (afterCr && (byte == '\0' || byte == '\n')) {
      afterCr = false;
      continue;
    }
    afterCr = byte == '\r';
    out += byte;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (Decoded(bytes).size() > size) __builtin_trap();
  if (Decoded(gatepost::TelnetEscape(bytes)) != AsEntered(bytes)) __builtin_trap();
  return 0;
}
