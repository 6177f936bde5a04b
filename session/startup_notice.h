// The caller of a call that ends before the door has started is told so in one line, on the
// line the board gave the door, before the door exits: the sysop has the reason in the logs.
#pragma once

namespace gatepost {

inline constexpr const char* kCouldNotStartNotice =
    "The door could not start; the sysop has been told.";

void TellCallerDoorCouldNotStart();

}  // namespace gatepost
