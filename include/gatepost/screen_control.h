/// @file
/// Clearing the screens and ending lines on both, keeping the door's record of the cursor.
#pragma once

namespace gatepost {

/// Clears both screens in background bg (normalised to 0..7 in the caller's variable) and
/// redraws the sysop's status rows.
void ClearScreen(int& bg);
/// The same, for a value that need not be written back.
void ClearScreen(const int& bg);

/// Ends count lines on both screens; the door's row is held at 23.
void NewLines(int count);

/// Clears row from col to the end of the line in background bg; rows outside 1..23 and
/// columns outside 1..79 do nothing.
void ClrEol(int row, int col, int bg);

}  // namespace gatepost
