#include <gatepost/big_text.h>

#include "door/lowlevel/font8x8.h"
#include "door/lowlevel/local_console.h"

namespace gatepost {

namespace {

constexpr char kFullBlock = '\xdb';

}  // namespace

void BigText(const std::string& text, const std::string& drawing, int row, int col, int attr) {
  if (text.empty()) return;
  const char dot = drawing.empty() ? kFullBlock : drawing[0];
  LocalConsole& console = Console();
  int lastRow = 0;
  int lastCol = 0;
  for (int line = 0; line < 8; ++line) {
    // Each run of set dots on a scan line goes out as one piece; clear dots are skipped, so
    // whatever stands in those cells stays.
    int runStart = 0;
    int runLength = 0;
    auto flush = [&] {
      if (runLength == 0) return;
      console.WriteCells(row + line, runStart, std::string(runLength, dot), attr);
      lastRow = row + line;
      lastCol = runStart + runLength - 1;
      runLength = 0;
    };
    for (std::size_t index = 0; index < text.size(); ++index) {
      unsigned char bits = FontGlyph(static_cast<unsigned char>(text[index]))[line];
      for (int bit = 0; bit < 8; ++bit) {
        int column = col + 8 * static_cast<int>(index) + bit;
        if (bits & (0x80 >> bit)) {
          if (runLength == 0) runStart = column;
          ++runLength;
        } else {
          flush();
        }
      }
    }
    flush();
  }
  // The cursor stays on the last cell drawn, as the video BIOS leaves it.
  if (lastRow > 0) console.MoveCursor(lastRow, lastCol);
}

}  // namespace gatepost
