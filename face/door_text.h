// The face's text is UTF-8; the classic routines and the caller line's bytes are CP437 (the line
// itself speaks UTF-8 with a caller whose terminal does).
#pragma once

#include <string>
#include <string_view>

namespace gatepost {

// UTF-8 as CP437 bytes: characters below 128 as they are, the others as their CP437 byte, "?"
// for a character CP437 lacks and for each broken sequence.
std::string Cp437FromUtf8(std::string_view text);

// CP437 bytes (the door record's texts, the caller's typing) as UTF-8.
std::string Utf8FromCp437(std::string_view bytes);

// The character a CP437 byte stands for: itself below 128.
char32_t CharacterOfCp437(unsigned char byte);

// A character as UTF-8.
std::string Utf8Of(char32_t character);

// Characters in UTF-8 text (a broken sequence counts one a byte).
std::size_t CharactersIn(std::string_view text);

// The text without its last character.
void DropLastCharacter(std::string& text);

}  // namespace gatepost
