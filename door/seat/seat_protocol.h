// What the door and gatepost-sysop say to each other on the sysop socket: messages of one type
// byte, a four-byte length (most significant byte first) and that many bytes. The client opens
// with a hello naming the protocol's version and what it wants: the door's line for the list,
// or to attach (the screen, then the drawing as it comes; the client sends keys).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gatepost {

inline constexpr unsigned char kSeatProtocolVersion = 1;
inline constexpr std::size_t kSeatHeaderSize = 5;
// A longer message is garbage: the reader stops there.
inline constexpr std::size_t kLargestSeatMessage = 64 * 1024;

enum class SeatMessage : unsigned char {
  kHello = 'H',    // client: version, then 'L' (list) or 'A' (attach)
  kKeys = 'K',     // client: bytes typed on the sysop's terminal
  kInfo = 'I',     // door: its line of the list, fields cut by tabs
  kOutput = 'O',   // door: the console's drawing, UTF-8
  kRefused = 'R',  // door: why it will not talk to this client
  kShell = 'S',    // door: the sysop's shell runs on the terminal passed along (SCM_RIGHTS)
};

inline constexpr char kHelloList = 'L';
inline constexpr char kHelloAttach = 'A';

std::string EncodeSeatMessage(SeatMessage type, std::string_view payload);
// Adds `payload` to the end of the message that begins at `at`, the last one of `messages`: what
// a reader takes is that message with both payloads, joined (at most kLargestSeatMessage).
void ExtendSeatMessage(std::string& messages, std::size_t at, std::string_view payload);
// A hello's payload.
std::string SeatHelloPayload(char wants);

struct SeatFrame {
  SeatMessage type = SeatMessage::kHello;
  std::string payload;
};

// Takes the bytes of a stream and cuts them into messages. It never holds more than one
// message's header and payload beyond what was appended since the last Next.
class SeatReader {
 public:
  enum class Result { kNeedMore, kMessage, kGarbage };
  void Append(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole message; kGarbage for an unknown type or an oversize length (the stream is
  // then of no use).
  Result Next(SeatFrame& frame);
  std::size_t Held() const { return buffer_.size(); }

 private:
  std::string buffer_;
};

// A hello's payload: the version it speaks and what it wants; false when it is not one.
bool ParseHello(std::string_view payload, unsigned char& version, char& wants);

// The door's line of the list.
struct SeatInfo {
  int node = 0;
  std::string title;
  std::string caller;
  int minutesLeft = 0;
  std::string line;     // local, stdio, socket, serial
  std::string started;  // HH:MM
};
std::string EncodeSeatInfo(const SeatInfo& info);
bool ParseSeatInfo(std::string_view payload, SeatInfo& info);

}  // namespace gatepost
