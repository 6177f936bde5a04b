// How often a piece stands in a text, overlapping ones counted: for what a caller or the
// console was sent.
#pragma once

#include <string>

namespace gatepost::testing {

inline int Occurrences(const std::string& text, const std::string& piece) {
  int count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

}  // namespace gatepost::testing
