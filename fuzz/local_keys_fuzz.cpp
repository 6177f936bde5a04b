// The sysop's keyboard on whatever the terminal sends: every byte string falls into keys,
// each taking at least one byte and no more than there are, and a key found before the rest of
// a sequence could come is the one found once nothing more comes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "door/lowlevel/local_keyboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    gatepost::KeyBytes early = gatepost::FirstKey(rest, false);
    gatepost::KeyBytes last = gatepost::FirstKey(rest, true);
    if (last.length == 0 || last.length > rest.size()) __builtin_trap();
    if (early.length != 0 && (early.length != last.length || early.key != last.key))
      __builtin_trap();
    rest.remove_prefix(last.length);
  }
  return 0;
}
