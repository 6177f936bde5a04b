// The sysop seat's screen model on any drawing, in pieces of any size: it never crashes, its
// replay stays within what an 80x25 screen needs, and the replay drawn on a fresh model
// replays the same screen.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/seat/screen_model.h"

namespace {

// Every cell with a colour change, a glyph of up to three bytes and a move: well above what
// any replay takes.
constexpr std::size_t kMostReplayBytes =
    gatepost::ScreenModel::kColumns * gatepost::ScreenModel::kRows * 64 + 4096;

}  // namespace

// The first byte sets the size of the pieces the drawing arrives in (1 to 256 bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  const std::string_view drawing(reinterpret_cast<const char*>(data) + 1, size - 1);
  gatepost::ScreenModel model;
  for (std::size_t at = 0; at < drawing.size(); at += piece)
    model.Feed(drawing.substr(at, piece));
  const std::string replay = model.Replay();
  if (replay.size() > kMostReplayBytes) __builtin_trap();
  gatepost::ScreenModel again;
  again.Feed(replay);
  if (again.Replay() != replay) __builtin_trap();
  return 0;
}
