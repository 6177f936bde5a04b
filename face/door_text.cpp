/*
 * Converts between the face's UTF-8 text and the CP437 bytes of the classic routines, on top of a
 * strict UTF-8 reader. NextCharacter checks one sequence (lead range, continuation bytes, overlong
 * forms, surrogates, values past U+10FFFF) and reports a broken one as a single byte, so every
 * walker advances at least one byte per step. Cp437FromUtf8, CharactersIn and DropLastCharacter
 * all walk text through it, so they convert, count and erase broken input the same way.
 * CharacterOfCp437 reads the CP437 glyph table's UTF-8 entries with it, and Utf8Of encodes
 * characters back.
 */
#include "face/door_text.h"

#include "door/lowlevel/cp437.h"

namespace gatepost {

namespace {

// Continuation bytes have the form 10xxxxxx; the mask keeps the top two bits.
bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte starts and the bits it carries; 0 for a byte no
// sequence starts with.
int SequenceLength(unsigned char lead, char32_t& bits) {
  if (lead < 0x80) {
    bits = lead;
    return 1;
  }
  // Leads 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII, and
  // leads from 0xF5 up would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    bits = lead & 0x1Fu;
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    bits = lead & 0x0Fu;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    bits = lead & 0x07u;
    return 4;
  }
  return 0;
}

// The character at `at`, and how many bytes it takes; -1 for a broken sequence (one byte).
long NextCharacter(std::string_view text, std::size_t at, std::size_t& length) {
  char32_t character = 0;
  const int expected = SequenceLength(static_cast<unsigned char>(text[at]), character);
  // Set to 1 before any failure so the caller always moves on; a sequence cut short by the end of
  // the text fails too.
  length = 1;
  if (expected == 0 || at + static_cast<std::size_t>(expected) > text.size()) return -1;
  for (int k = 1; k < expected; ++k) {
    const auto byte = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
    if (!IsContinuation(byte)) return -1;
    // Each continuation adds six bits: E2 82 AC gives 0x2, then 0x2<<6|0x02 = 0x82, then
    // 0x82<<6|0x2C = 0x20AC.
    character = character << 6 | (byte & 0x3Fu);
  }
  // Indexed by sequence length; a smaller value is an overlong form, e.g. E0 80 80 decodes to 0,
  // which is below 0x800 and is rejected.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kSmallest[expected] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF)) {
    return -1;
  }
  length = static_cast<std::size_t>(expected);
  return static_cast<long>(character);
}

}  // namespace

std::string Cp437FromUtf8(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    const long character = NextCharacter(text, at, length);
    at += length;
    if (character >= 0 && character < 0x80) {
      bytes += static_cast<char>(character);
      continue;
    }
    // A negative result from Cp437UpperHalfByteOf is handled like a broken sequence and becomes
    // '?'.
    const int byte = character < 0 ? -1 : Cp437UpperHalfByteOf(static_cast<char32_t>(character));
    bytes += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return bytes;
}

char32_t CharacterOfCp437(unsigned char byte) {
  if (byte < 0x80) return byte;
  // Only the first character of the glyph's UTF-8 text is read; a glyph that does not decode gives
  // '?'.
  const std::string_view glyph = Cp437Glyph(byte);
  std::size_t length = 0;
  const long character = NextCharacter(glyph, 0, length);
  return character < 0 ? U'?' : static_cast<char32_t>(character);
}

std::string Utf8FromCp437(std::string_view bytes) {
  std::string text;
  // Only a lower bound: each upper-half byte grows to two or three bytes.
  text.reserve(bytes.size());
  for (char byte : bytes)
    text += Utf8Of(CharacterOfCp437(static_cast<unsigned char>(byte)));
  return text;
}

// Picks the length by thresholds alone, e.g. U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
std::string Utf8Of(char32_t character) {
  std::string out;
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
  return out;
}

// One count per NextCharacter step, so the broken "\xE2\x82" counts 2: E2 fails as truncated, and
// 82 fails as no lead.
std::size_t CharactersIn(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    std::size_t length = 0;
    NextCharacter(text, at, length);
    at += length;
  }
  return count;
}

void DropLastCharacter(std::string& text) {
  if (text.empty()) return;
  std::size_t start = text.size() - 1;
  // Backs up over at most three continuation bytes, since the loop stops once four bytes lie from
  // start to the end.
  while (start > 0 && text.size() - start < 4 &&
         IsContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  std::size_t length = 0;
  NextCharacter(text, start, length);
  // A broken tail goes a byte at a time, as CharactersIn counts it.
  text.erase(start + length == text.size() ? start : text.size() - 1);
}

}  // namespace gatepost
