// What the fuzz targets of the door share: a clock on which every wait is over at once, no
// terminal, a folder of the target's own to work in, and the fuzzer's bytes cut into files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gatepost::fuzzing {

// Once per process: the fake clock in the platform record (no terminal, no keyboard), and a
// fresh temporary folder as the current folder.
void PrepareDoor();

// The bytes cut into `count` parts at each "\n--8<--\n" (the last part takes the rest);
// parts that are not there are empty.
std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size, std::size_t count);

}  // namespace gatepost::fuzzing
