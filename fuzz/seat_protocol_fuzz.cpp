// The sysop socket's message reader on whatever a client or a door sends, in pieces of any
// size: it never crashes, never holds more than one message beyond the last piece, hands out
// exactly the messages the bytes encode (in order, nothing added or lost), and a door's line
// of the list it parses, once encoded, parses and encodes again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/seat/seat_protocol.h"

namespace {

void CheckInfo(const std::string& payload) {
  gatepost::SeatInfo info;
  if (!gatepost::ParseSeatInfo(payload, info)) return;
  const std::string encoded = gatepost::EncodeSeatInfo(info);
  gatepost::SeatInfo again;
  if (!gatepost::ParseSeatInfo(encoded, again)) __builtin_trap();
  if (gatepost::EncodeSeatInfo(again) != encoded) __builtin_trap();
}

}  // namespace

// The first byte sets the size of the pieces the rest arrives in (1 to 256 bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  gatepost::SeatReader reader;
  std::string messages;  // the messages handed out, encoded again
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    const std::string_view bytes = stream.substr(at, piece);
    reader.Append(bytes);
    gatepost::SeatFrame frame;
    gatepost::SeatReader::Result result;
    while ((result = reader.Next(frame)) == gatepost::SeatReader::Result::kMessage) {
      if (frame.payload.size() > gatepost::kLargestSeatMessage) __builtin_trap();
      messages += gatepost::EncodeSeatMessage(frame.type, frame.payload);
      unsigned char version = 0;
      char wants = 0;
      gatepost::ParseHello(frame.payload, version, wants);
      CheckInfo(frame.payload);
    }
    if (result == gatepost::SeatReader::Result::kGarbage) break;
    if (reader.Held() > gatepost::kSeatHeaderSize + gatepost::kLargestSeatMessage + piece)
      __builtin_trap();
  }
  if (stream.substr(0, messages.size()) != messages) __builtin_trap();
  return 0;
}
