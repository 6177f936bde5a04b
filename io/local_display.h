// The local display drawn again, for a terminal that attaches to a door whose console nobody
// watched: from the caller's screen kept in a remote call and the door's own status bar.
#pragma once

namespace gatepost {

// Whether the local display can be drawn again as it stands: a remote call to an ANSI caller
// with the display on.
bool LocalDisplayCanBeDrawnAgain();
// Draws it: the caller's screen in the text window, the status bar (or the sysop's legend)
// under it, the cursor where the door's text goes on; a display turned off shows blank.
void DrawLocalDisplayAgain();

}  // namespace gatepost
