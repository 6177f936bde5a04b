// A text drop file as the board wrote it, kept from the read for the write-back: each line with
// its own ending (LF, CR LF or none on a last line), and whatever follows an end-of-file mark.
// The board gets its bytes back with only the lines the door changed replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gatepost {

struct BoardLine {
  std::string text;    // without its ending
  std::string ending;  // "\n", "\r\n", or empty on a last line without one
};

struct BoardText {
  std::vector<BoardLine> lines;
  std::string rest;  // from a DOS end-of-file mark (byte 26) on, kept as it is
};

// Lines as the readers see them: a line ends at LF, a CR right before it belongs to the ending.
BoardText SplitBoardText(std::string_view bytes);
std::string JoinBoardText(const BoardText& text);

// Puts the value on line `number` (1-based) in the form of the text it replaces: the blanks
// around it kept, and a number as wide (leading zeros) and with as many decimals as the board's.
// A line past the end is added, after empty ones, ending as the file's lines do.
void ChangeLine(BoardText& text, std::size_t number, const std::string& value);

}  // namespace gatepost
