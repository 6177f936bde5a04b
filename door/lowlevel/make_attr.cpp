/*
 * Packs a foreground and background colour into one attribute value.
 */
#include <gatepost/make_attr.h>

namespace gatepost {

int MakeAttr(int fg, int bg, int& attr) {
  // For fg 18, bg 1: 1*16 + 16*8 + 2 = 146.
  attr = (bg & 15) * 16 + (fg & 16) * 8 + (fg & 15);
  return attr;
}

int MakeAttr(int fg, int bg) {
  int attr = 0;
  return MakeAttr(fg, bg, attr);
}

}  // namespace gatepost
