// The PC character set shown on a UTF-8 terminal.
#pragma once

#include <string>
#include <string_view>

namespace gatepost {

// The glyph of a CP437 byte as UTF-8 (byte 0 gives a blank).
std::string_view Cp437Glyph(unsigned char byte);

// A CP437 stream as a PC terminal shows it, for a UTF-8 one: the control bytes a console acts
// on (BEL, BS, TAB, LF, CR, ESC) pass through, NUL is dropped, every other byte becomes its
// glyph. (The sysop's console takes its stream apart itself; see LocalConsole::Write.)
std::string Cp437StreamToUtf8(std::string_view bytes);

// Text written straight into screen cells: every byte becomes its glyph.
std::string Cp437CellsToUtf8(std::string_view bytes);

// Text for a remote UTF-8 terminal: bytes 128..255 become their glyphs; every byte below 128,
// the controls too, stays as it is.
std::string Cp437UpperHalfToUtf8(std::string_view bytes);
// The same into `out`, which has room for kLongestUtf8Form bytes a byte; returns the length.
inline constexpr std::size_t kLongestUtf8Form = 3;
std::size_t Cp437UpperHalfToUtf8(std::string_view bytes, char* out);

// The byte 128..255 whose glyph is the character, -1 when none is.
int Cp437UpperHalfByteOf(char32_t character);
// The byte whose glyph is the character (a printable ASCII one is itself), -1 when none is.
int Cp437ByteOf(char32_t character);
// A byte for a terminal whose character set is not UTF-8: the byte itself, or a visible
// stand-in for one the terminal would take as a control (C0, DEL, the C1 range 128..159):
// the arrows and triangles as ^ v > <, NUL as a blank, any other as "?".
std::string_view Cp437StandIn(unsigned char byte);

// The console's UTF-8 drawing for a terminal whose character set is not UTF-8: every glyph
// becomes its CP437 byte's stand-in; control bytes and sequences pass as they are.
std::string Utf8GlyphsToStandIns(std::string_view utf8);
// The same drawing in the PC character set: every glyph becomes its CP437 byte ("?" for one
// that has none).
std::string Utf8GlyphsToCp437(std::string_view utf8);

}  // namespace gatepost
