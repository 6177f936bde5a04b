/*
 * Builds and cuts the messages of the sysop socket: one type byte, a four-byte length with the
 * most significant byte first, then the payload. Encoding writes a zeroed header, fills it in and
 * appends the payload. ExtendSeatMessage grows the last message of a buffer and rewrites its
 * length in place. SeatReader::Next removes a message from its buffer only once every byte of it
 * is held. The hello and info payloads are read back only when their size or field count is exact.
 */
#include "door/seat/seat_protocol.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace gatepost {

namespace {

bool KnownType(unsigned char type) {
  // There is no default: any byte other than the six message types leaves the switch and gives
  // false.
  switch (static_cast<SeatMessage>(type)) {
    case SeatMessage::kHello:
    case SeatMessage::kKeys:
    case SeatMessage::kInfo:
    case SeatMessage::kOutput:
    case SeatMessage::kRefused:
    case SeatMessage::kShell:
      return true;
  }
  return false;
}

// A field never holds the separator or a line end.
std::string Field(std::string_view text) {
  std::string field(text);
  for (char& c : field) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return field;
}

bool Number(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text must be the number, so "12x" fails because `at` stops before `end`, and empty
  // text fails too; when the digits parse but trail, `value` has already been written.
  return error == std::errc() && at == end;
}

// A header's four length bytes, most significant first.
void WriteLength(char* bytes, std::size_t length) {
  // Example: a length of 300 gives the bytes 00 00 01 2C.
  const auto value = static_cast<std::uint32_t>(length);
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
}

}  // namespace

std::string EncodeSeatMessage(SeatMessage type, std::string_view payload) {
  std::string message(kSeatHeaderSize, '\0');
  message[0] = static_cast<char>(type);
  WriteLength(message.data() + 1, payload.size());
  message.append(payload);
  return message;
}

void ExtendSeatMessage(std::string& messages, std::size_t at, std::string_view payload) {
  messages.append(payload);
  // The length counts everything after this message's header, both payloads together: a message at
  // 10 holding 3 bytes, with 4 appended, makes the size 22, so the length is 22-10-5=7.
  WriteLength(messages.data() + at + 1, messages.size() - at - kSeatHeaderSize);
}

std::string SeatHelloPayload(char wants) {
  return std::string{static_cast<char>(kSeatProtocolVersion), wants};
}

SeatReader::Result SeatReader::Next(SeatFrame& frame) {
  if (buffer_.empty()) return Result::kNeedMore;
  const auto type = static_cast<unsigned char>(buffer_[0]);
  // The type is checked before the header is whole, so a bad first byte is garbage as soon as it
  // arrives.
  if (!KnownType(type)) return Result::kGarbage;
  if (buffer_.size() < kSeatHeaderSize) return Result::kNeedMore;
  std::size_t length = 0;
  for (std::size_t i = 1; i < kSeatHeaderSize; ++i)
    length = length << 8 | static_cast<unsigned char>(buffer_[i]);
  // Checked before the payload is awaited, so an oversize length never leaves the reader holding
  // bytes while it waits for it.
  if (length > kLargestSeatMessage) return Result::kGarbage;
  if (buffer_.size() < kSeatHeaderSize + length) return Result::kNeedMore;
  frame.type = static_cast<SeatMessage>(type);
  frame.payload = buffer_.substr(kSeatHeaderSize, length);
  // Only this message's bytes go; anything after it stays for the next call.
  buffer_.erase(0, kSeatHeaderSize + length);
  return Result::kMessage;
}

bool ParseHello(std::string_view payload, unsigned char& version, char& wants) {
  if (payload.size() != 2) return false;
  version = static_cast<unsigned char>(payload[0]);
  wants = payload[1];
  // The version is not judged here; the caller compares it.
  return wants == kHelloList || wants == kHelloAttach;
}

std::string EncodeSeatInfo(const SeatInfo& info) {
  return std::to_string(info.node) + "\t" + Field(info.title) + "\t" + Field(info.caller) + "\t" +
         std::to_string(info.minutesLeft) + "\t" + Field(info.line) + "\t" + Field(info.started);
}

bool ParseSeatInfo(std::string_view payload, SeatInfo& info) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = payload.find('\t', start);
    // The last field runs to the end of the payload, and two tabs in a row give an empty field; an
    // empty payload gives one field and fails the count.
    fields.push_back(payload.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (fields.size() != 6) return false;
  // Both numbers must be plain decimals; `info.node` may already be changed when the line is
  // refused.
  if (!Number(fields[0], info.node) || !Number(fields[3], info.minutesLeft)) return false;
  info.title = fields[1];
  info.caller = fields[2];
  info.line = fields[4];
  info.started = fields[5];
  return true;
}

}  // namespace gatepost
