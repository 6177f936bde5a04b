// What a door holds while nobody types: most of a board's doors wait at a prompt, each with
// memory of its own. Before a wait that may be long, the room that output buffers grew to, the
// heap's free pages and the stack's pages below the waiting frame go back to the system; that
// is done again only once the door has drawn a screen or the heap has grown since, so a typed
// key or a minute's tick costs nothing more.
#pragma once

namespace gatepost {

// Called before a wait that may last `milliseconds` (kNoTimeLimit: no limit), with the door's
// output sent.
void GiveBackIdleMemory(long milliseconds);

// Also called then, before the heap is given back: the caller's kept screen lets go of what it
// can. One such function at a time; null for none.
void AlsoGiveBackWhenIdle(void (*giveBack)());

}  // namespace gatepost
