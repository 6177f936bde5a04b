/// @file
/// Routines a door may call that the game does not: a field eraser, ANSI music, and the
/// top-ten bulletin.
#pragma once

#include <string>

namespace gatepost {

/// Blanks width cells of row ending at endCol and leaves the cursor on the first of them.
/// A width above endCol is cut to endCol in the caller's variable.
void ClearField(int row, int endCol, int& width);
/// The same, for a value that need not be written back.
void ClearField(int row, int endCol, const int& width);

/// Sends one ANSI music sequence to the caller.
void SendMusic(const std::string& music);

/// Shows the top-ten list named by the bulletin file `DoorShortName`.BUL; ask "Y" asks first.
void OfferTopTen(const std::string& ask);

}  // namespace gatepost
