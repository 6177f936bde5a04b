#include "door/lowlevel/cp437.h"

#include <array>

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
  return std::string_view(&kPrintable[byte - 32], 1);
}

std::string_view Cp437StandIn(unsigned char byte) {
  static const std::string kAllBytes = [] {
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i)
      bytes[static_cast<std::size_t>(i)] = static_cast<char>(i);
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
  if (byte < 32 || (byte >= 127 && byte < 160)) return "?";
  return std::string_view(kAllBytes).substr(byte, 1);
}

std::string Cp437StreamToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == 0) continue;
    if (ConsoleActsOn(byte) || (byte >= 32 && byte < 127)) {
      out += c;
    } else {
      out += Cp437Glyph(byte);
    }
  }
  return out;
}

std::string Cp437CellsToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes)
    out += Cp437Glyph(static_cast<unsigned char>(c));
  return out;
}

}  // namespace gatepost
