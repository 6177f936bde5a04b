/// @file
/// Block letters on the sysop's screen.
#pragma once

#include <string>

namespace gatepost {

/// Draws text in 8x8 block letters on the local screen only: each set dot of a character's
/// font becomes the first character of `drawing` (the full block, byte 219, when empty) in the
/// attribute. A text of n characters covers rows row..row+7 and columns col..col+8n-1; cells of
/// clear dots are left as they are.
void BigText(const std::string& text, const std::string& drawing, int row, int col, int attr);

}  // namespace gatepost
