#pragma once

#include <array>

namespace gatepost {

// The 8x8 font of characters 0..127: eight rows top to bottom, the most significant bit the
// leftmost dot. Characters below 32, 127 and those above it are blank.
const std::array<unsigned char, 8>& FontGlyph(unsigned char character);

}  // namespace gatepost
