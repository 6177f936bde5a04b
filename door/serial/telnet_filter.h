// Telnet as a layer over any caller line: what the client sends is cleaned of the protocol,
// what the door sends is escaped for it.
#pragma once

#include <string>
#include <string_view>

namespace gatepost {

// The protocol's bytes.
constexpr unsigned char kTelnetIac = 255;
constexpr unsigned char kTelnetWill = 251;
constexpr unsigned char kTelnetEcho = 1;
constexpr unsigned char kTelnetSuppressGoAhead = 3;

// Takes the client's bytes one at a time, in any pieces: negotiation and subnegotiation are
// dropped, IAC IAC gives one 255, and CR LF or CR NUL give the one CR of Enter.
class TelnetDecoder {
 public:
  // Appends what the byte stands for (nothing, or one byte) to `out`.
  void Feed(unsigned char byte, std::string& out);
  void Reset() { state_ = State::Data; }

 private:
  enum class State { Data, AfterCr, Command, Option, Sub, SubCommand };
  void Command(unsigned char byte);
  State state_ = State::Data;
};

// The door's bytes as the client must receive them: each 255 doubled.
std::string TelnetEscape(std::string_view bytes);

// Asks the client once for character-at-a-time mode with the door echoing.
std::string TelnetGreeting();

}  // namespace gatepost
