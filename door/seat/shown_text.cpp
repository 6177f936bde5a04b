#include "door/seat/shown_text.h"

#include "door/lowlevel/cp437.h"
#include "door/serial/utf8_filter.h"

namespace gatepost {

std::string ShownOnTerminal(std::string_view utf8, bool utf8Terminal) {
  Utf8Decoder decoder;
  std::string cells;
  for (char byte : utf8)
    decoder.Feed(static_cast<unsigned char>(byte), cells);
  if (utf8Terminal) return Cp437CellsToUtf8(cells);
  std::string shown;
  for (char cell : cells)
    shown += Cp437StandIn(static_cast<unsigned char>(cell));
  return shown;
}

}  // namespace gatepost
