// What the sysop's terminal must never be sent: a control sequence that is not one the door
// draws with, or a C1 control in any form. Used by the tests and the fuzz targets alike, so it
// stands alone (no test framework).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gatepost::testing {

// Every escape sequence in the console's output is one the door draws with (cursor moves and
// positions, erasing, colours, saving the cursor, the scroll region, autowrap and the cursor's
// visibility); there is no C1 control (as a byte on a terminal that is not UTF-8, or as a
// character on one that is); and BEL only where `bellAllowed`. Returns what is wrong, or the
// empty text.
inline std::string ForeignControls(std::string_view out, bool utf8, bool bellAllowed) {
  constexpr std::string_view kParameters = "0123456789;?";
  constexpr std::string_view kDrawingFinals = "ABCDHJKfmsur";
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto byte = static_cast<unsigned char>(out[i]);
    const std::string at = " at byte " + std::to_string(i);
    if (byte == '\a' && !bellAllowed) return "a bell" + at;
    if (!utf8 && byte >= 0x80 && byte < 0xa0) return "a C1 byte" + at;
    if (utf8 && byte == 0xc2 && i + 1 < out.size() &&
        static_cast<unsigned char>(out[i + 1]) < 0xa0) {
      return "a C1 character" + at;
    }
    if (byte != 0x1b) continue;
    if (i + 1 < out.size() && (out[i + 1] == '7' || out[i + 1] == '8')) continue;
    std::size_t end = i + 2;
    while (end < out.size() && kParameters.find(out[end]) != std::string_view::npos)
      ++end;
    const std::string_view sequence = out.substr(i, end + 1 - i);
    const bool drawing = i + 1 < out.size() && out[i + 1] == '[' && end < out.size() &&
                         kDrawingFinals.find(out[end]) != std::string_view::npos &&
                         sequence.find('?') == std::string_view::npos;
    const bool consoleMode = sequence == "\x1b[?7l" || sequence == "\x1b[?7h" ||
                             sequence == "\x1b[?25l" || sequence == "\x1b[?25h";
    if (!drawing && !consoleMode) return "the sequence ESC " + std::string(sequence.substr(1)) + at;
  }
  return "";
}

}  // namespace gatepost::testing
