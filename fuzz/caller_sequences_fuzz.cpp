// The caller-input sequence reader on whatever a caller's terminal sends, as pairs of a pause
// (in steps of 4 ms) and a byte: it never crashes, never lets Esc or a C1 string's opening
// through, gives back only bytes it was given, and after a pause reads a plain key as the key
// again.
#include <cstddef>
#include <cstdint>

#include "io/caller_sequences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gatepost::CallerSequences sequences;
  std::int64_t now = 0;
  std::size_t given = 0;
  std::size_t taken = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    now += data[i] * 4;
    const int own = sequences.Feed(data[i + 1], now);
    ++given;
    if (own < 0) continue;
    ++taken;
    if (own != data[i + 1] || own == 27 || own == 0x90 || own == 0x98 || own == 0x9d ||
        own == 0x9e || own == 0x9f) {
      __builtin_trap();
    }
  }
  if (taken > given) __builtin_trap();
  if (sequences.Feed('z', now + gatepost::CallerSequences::kPauseMs + 1) != 'z') __builtin_trap();
  return 0;
}
