/// @file
/// Display: text for the caller and the sysop at once, with the in-line colour markup.
/// During a remote call a lost carrier ends the call from inside it (the exit runs and it does
/// not return).
#pragma once

#include <string>

namespace gatepost {

/// Shows text for the caller and the sysop at a position in a colour, with the colour-code
/// markup: a pair of one of the markers ~ ` @ ^ | { } colours the text between them 9..15; a
/// '*' in front takes 8 off, a '%' makes it blink. row/col 0 keep the cursor's; centre 1
/// centres the visible text; textCase 1 upper-cases, -1 lower-cases the caller's text. The
/// caller gets the text's bytes as they are; the sysop's screen shows each of them as its glyph,
/// so a control byte in a name or in what the caller typed never acts on the sysop's terminal.
void Display(std::string& text, int fg, int bg, int blink = 0, int bell = 0, int row = 0,
             int col = 0, int newLine = 0, int centre = 0, int textCase = 0);
/// The same, for a value that need not be written back.
void Display(const std::string& text, int fg, int bg, int blink = 0, int bell = 0, int row = 0,
             int col = 0, int newLine = 0, int centre = 0, int textCase = 0);

/// The visible characters of a marked-up text (markers and their prefixes removed).
std::string PlainForm(const std::string& text);

}  // namespace gatepost
