/// @file
/// A backspace on the sysop's screen alone.
#pragma once

namespace gatepost {

/// Blanks the cell before the local cursor (the last cell of the row above from column 1; the
/// top-left cell stays put) and reports that cell, 1-based, in row and col.
void LocalBackspace(int& row, int& col);

}  // namespace gatepost
