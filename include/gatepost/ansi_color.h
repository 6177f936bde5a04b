/// @file
/// ANSI colour sequences for the caller's terminal.
#pragma once

#include <string>

namespace gatepost {

/// The ANSI colour sequence of a PC colour pair, in two pieces: byte 27 and "[i;3c;" for the
/// foreground, "4c" "m" for the background. A caller without colour gets white on black.
void AnsiColor(int fg, int bg, std::string& fgPiece, std::string& bgPiece);
/// Both pieces joined: always 10 bytes.
std::string AnsiColor(int fg, int bg);

}  // namespace gatepost
