// The sysop's hot keys while the door pauses (Delay): chat, the shell, the display and the
// time and flag keys act at once, not at the next prompt.
#pragma once

namespace gatepost {

// Serves the hot keys typed so far, one at a time in the order typed (a chat takes the keys
// typed after its F10). Typed characters, Enter, Esc and the keys that would end an input
// (arrow words) wait in the queue for the next prompt.
void ServeHotKeysInPause();

}  // namespace gatepost
