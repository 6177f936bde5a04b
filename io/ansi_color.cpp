/*
 * Builds the ANSI colour sequence for a PC colour pair, split into a foreground piece and a
 * background piece, forced to bright white on black when the door's ColorMode is 0.
 */
#include <gatepost/ansi_color.h>

#include <gatepost/door_record.h>
#include <gatepost/error_trap.h>

namespace gatepost {

namespace {

// Foreground pieces end in ';' so the background piece completes the sequence; 8..15 add bold for
// the bright colours.
const char* const kForeground[16] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;",
                                     "[0;33;", "[0;37;", "[1;30;", "[1;34;", "[1;32;", "[1;36;",
                                     "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
const char* const kBackground[8] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};

}  // namespace

// Colours out of range fall back to bright white or black; e.g. fg 12, bg 1 gives ESC "[1;31;44m".
void AnsiColor(int fg, int bg, std::string& fgPiece, std::string& bgPiece) {
  Guarded(TrapGroup::ScreenOutput, [&] {
    fgPiece = std::string("\x1b") + (fg >= 0 && fg <= 15 ? kForeground[fg] : "[1;37;");
    if (Door.ColorMode == 0) fgPiece = "\x1b[1;37;";
    bgPiece = bg >= 0 && bg <= 7 ? kBackground[bg] : "40m";
    if (Door.ColorMode == 0) bgPiece = "40m";
  });
}

std::string AnsiColor(int fg, int bg) {
  std::string fgPiece;
  std::string bgPiece;
  AnsiColor(fg, bg, fgPiece, bgPiece);
  return fgPiece + bgPiece;
}

}  // namespace gatepost
