#include "plain_letters.h"

namespace lagoon {

namespace {

// Ç ü é â ä à å ç ê ë è ï î ì Ä Å É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
constexpr std::string_view kLookAlikes = "CueaaaaceeeiiiAAEaAooouuyOUcLYPf";
constexpr unsigned char kFirst = 0x80;
constexpr unsigned char kLast = 0x9F;

}  // namespace

std::string WithPlainLetters(std::string_view text) {
  std::string plain(text);
  for (char& c : plain) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= kFirst && byte <= kLast) c = kLookAlikes[byte - kFirst];
  }
  return plain;
}

}  // namespace lagoon
