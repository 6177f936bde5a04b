/// @file
/// PC text attributes: a colour pair as one byte.
#pragma once

namespace gatepost {

/// The PC text attribute of a colour pair: (bg AND 15) * 16 + (fg AND 16) * 8 + (fg AND 15).
/// Also stored in attr.
int MakeAttr(int fg, int bg, int& attr);
/// The same without storing it.
int MakeAttr(int fg, int bg);

}  // namespace gatepost
