#include "door/lowlevel/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace gatepost {

namespace {

// clang-format off
constexpr std::array<std::string_view, 32> kLowGlyphs = {
  " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
  "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

constexpr std::array<std::string_view, 128> kHighGlyphs = {
  "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
  "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
  "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
  "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
  "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
  "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
  "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
  "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00a0"};
// clang-format on

// The character of one glyph of the table.
constexpr char32_t CharacterOf(std::string_view utf8) {
  auto lead = static_cast<unsigned char>(utf8[0]);
  // The masks fit two- and three-byte forms: a two-byte lead keeps its low five bits, any other
  // lead its low four, and each following byte adds its low six.
  char32_t character = utf8.size() == 2 ? lead & 0x1Fu : lead & 0x0Fu;
  for (std::size_t i = 1; i < utf8.size(); ++i)
    character = character << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
  return character;
}

struct UpperHalfEntry {
  char32_t character;
  unsigned char byte;
};

// The upper half's characters in order, for a binary search.
constexpr std::array<UpperHalfEntry, 128> SortedUpperHalf() {
  std::array<UpperHalfEntry, 128> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i] = {CharacterOf(kHighGlyphs[i]), static_cast<unsigned char>(128 + i)};
  // Each entry keeps the byte 128 + i its glyph came from, so sorting by character carries the
  // byte along.
  std::sort(entries.begin(), entries.end(), [](const UpperHalfEntry& a, const UpperHalfEntry& b) {
    return a.character < b.character;
  });
  return entries;
}

// The upper half's glyphs, each stored as three bytes of which the first `length` count.
struct PackedGlyph {
  char bytes[3];
  unsigned char length;
};

constexpr std::array<PackedGlyph, 128> PackedUpperHalf() {
  std::array<PackedGlyph, 128> packed{};
  for (std::size_t i = 0; i < packed.size(); ++i) {
    // Only the glyph's own bytes are copied; the rest of the three stay zero from the
    // value-initialised array.
    std::copy(kHighGlyphs[i].begin(), kHighGlyphs[i].end(), packed[i].bytes);
    packed[i].length = static_cast<unsigned char>(kHighGlyphs[i].size());
  }
  return packed;
}

// Both built when the program is: constant data every door shares.
constexpr std::array<UpperHalfEntry, 128> kSorted = SortedUpperHalf();
constexpr std::array<PackedGlyph, 128> kPacked = PackedUpperHalf();

bool ConsoleActsOn(unsigned char byte) {
  return byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 13 || byte == 27;
}

}  // namespace

std::string_view Cp437Glyph(unsigned char byte) {
  static const char kPrintable[] =
      " !\"#$%&'()*+,-./"
      "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
  if (byte < 32) return kLowGlyphs[byte];
  if (byte == 127) return "⌂";
  if (byte > 127) return kHighGlyphs[byte - 128];
  // kPrintable starts at the space, so byte 65 reads index 33, 'A'.
  return std::string_view(&kPrintable[byte - 32], 1);
}

std::string_view Cp437StandIn(unsigned char byte) {
  // One byte of every value, so any byte can be returned as a one-character view into static
  // storage.
  static constexpr std::array<char, 256> kAllBytes = [] {
    std::array<char, 256> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>(i);
    return bytes;
  }();
  switch (byte) {
    case 0:
      return " ";
    case 16:
    case 26:
      return ">";
    case 17:
    case 27:
      return "<";
    case 24:
    case 30:
      return "^";
    case 25:
    case 31:
      return "v";
    default:
      break;
  }
  // Bytes 160..255 fall through to the byte itself.
  if (byte < 32 || (byte >= 127 && byte < 160)) return "?";
  return std::string_view(&kAllBytes[byte], 1);
}

std::string Cp437StreamToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // NUL is dropped rather than shown as its blank glyph.
    if (byte == 0) continue;
    if (ConsoleActsOn(byte) || (byte >= 32 && byte < 127)) {
      out += c;
    } else {
      out += Cp437Glyph(byte);
    }
  }
  return out;
}

std::string Cp437UpperHalfToUtf8(std::string_view bytes) {
  // Room for the longest glyph per byte; the result is then cut to the length written.
  std::string out(bytes.size() * kLongestUtf8Form, '\0');
  out.resize(Cp437UpperHalfToUtf8(bytes, out.data()));
  return out;
}

std::size_t Cp437UpperHalfToUtf8(std::string_view bytes, char* out) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  char* next = out;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    // Plain text goes eight bytes at a time.
    std::uint64_t eight = 0;
    // memcpy reads the eight bytes without alignment; they pass through unchanged only when no
    // byte has its top bit set.
    if (end - at >= 8 && (std::memcpy(&eight, at, 8), (eight & kHighBits) == 0)) {
      std::memcpy(next, at, 8);
      next += 8;
      at += 8;
      continue;
    }
    const auto byte = static_cast<unsigned char>(*at++);
    if (byte < 128) {
      *next++ = static_cast<char>(byte);
    } else {
      const PackedGlyph& glyph = kPacked[byte - 128];
      std::memcpy(next, glyph.bytes, 3);  // a two-byte glyph's third is overwritten next
      next += glyph.length;
    }
  }
  return static_cast<std::size_t>(next - out);
}

int Cp437UpperHalfByteOf(char32_t character) {
  auto found = std::lower_bound(
      kSorted.begin(), kSorted.end(), character,
      [](const UpperHalfEntry& entry, char32_t wanted) { return entry.character < wanted; });
  // lower_bound gives the first entry not below the character; only an exact match yields its
  // byte.
  return found != kSorted.end() && found->character == character ? found->byte : -1;
}

int Cp437ByteOf(char32_t character) {
  if (character >= 32 && character < 127) return static_cast<int>(character);
  int byte = Cp437UpperHalfByteOf(character);
  // The upper half is searched before bytes 1..31; byte 0's blank is never compared, so a space
  // comes only from the ASCII check.
  for (int low = 1; byte < 0 && low < 32; ++low) {
    if (CharacterOf(kLowGlyphs[static_cast<std::size_t>(low)]) == character) byte = low;
  }
  // The glyph of 127 lies outside both tables and is checked last.
  if (byte < 0 && character == U'\u2302') byte = 127;
  return byte;
}

namespace {

// Every glyph of a UTF-8 drawing through `each` as its CP437 byte (-1 for none); bytes below
// 128, controls and sequences, are appended as they are.
template <typename Each>
std::string MapGlyphs(std::string_view utf8, Each each) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 128) {
      out += utf8[at++];
      continue;
    }
    // The length comes from the lead byte alone and is clipped at the input's end, so a truncated
    // last glyph still consumes the rest.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    length = std::min(length, utf8.size() - at);
    const std::string_view glyph = utf8.substr(at, length);
    at += length;
    out += each(Cp437ByteOf(CharacterOf(glyph)));
  }
  return out;
}

}  // namespace

std::string Utf8GlyphsToStandIns(std::string_view utf8) {
  return MapGlyphs(utf8, [](int byte) {
    return byte < 0 ? std::string_view("?") : Cp437StandIn(static_cast<unsigned char>(byte));
  });
}

std::string Utf8GlyphsToCp437(std::string_view utf8) {
  return MapGlyphs(
      utf8, [](int byte) { return std::string(1, byte < 0 ? '?' : static_cast<char>(byte)); });
}

std::string Cp437CellsToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Unlike the stream converter, controls are not acted on: byte 10 shows its glyph and NUL a
  // blank.
  for (char c : bytes)
    out += Cp437Glyph(static_cast<unsigned char>(c));
  return out;
}

}  // namespace gatepost
