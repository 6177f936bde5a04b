// The caller's kept screen, a log read when someone looks, shortened as it grows and settled as
// the door goes idle, on any stream in pieces of any size: at every look it shows what a model
// fed every byte shows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/lowlevel/cp437.h"
#include "door/seat/screen_model.h"
#include "io/screen_record.h"

// The first byte sets the size of the pieces (1 to 256 bytes), the second how long the log may
// grow before it is shortened (32 bytes up), the third after how many pieces the screen is
// looked at, the fourth after how many it settles as a door going idle does (0: never).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  const std::size_t compactAt = 32 + static_cast<std::size_t>(data[1]) * 16;
  const std::size_t look = static_cast<std::size_t>(data[2]) + 1;
  const std::size_t settle = data[3];
  const std::string_view stream(reinterpret_cast<const char*>(data) + 4, size - 4);
  gatepost::ScreenRecord record(compactAt);
  gatepost::ScreenModel fed;
  std::size_t pieces = 0;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    const std::string_view part = stream.substr(at, piece);
    record.Add(part);
    fed.Feed(gatepost::Cp437UpperHalfToUtf8(part));
    ++pieces;
    if (settle != 0 && pieces % settle == 0) record.Settle();
    if (pieces % look == 0 && record.Screen().Replay() != fed.Replay()) __builtin_trap();
  }
  if (record.Screen().Replay() != fed.Replay()) __builtin_trap();
  return 0;
}
