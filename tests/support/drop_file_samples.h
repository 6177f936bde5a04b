// Text drop files as boards write them, shared by the readers' tests and the end-to-end runs,
// and the way a test varies one: the sample with some of its lines replaced.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gatepost::testing {

using DropFileLines = std::vector<std::string>;
// Replacements by 1-based line number, the way boards' file layouts count lines.
using LineChanges = std::vector<std::pair<int, std::string>>;

// The lines with the changes made.
DropFileLines WithLines(DropFileLines lines, const LineChanges& changes);

// A DOOR.SYS for JOHN DOE calling on COM2 at 14400, at 13:50, with 45 minutes left.
DropFileLines DoorSysSample();

// A CALLINFO.BBS for JOHN DOE calling on COM1 at 9600 (rate code 3), at 14:05, with 40
// minutes left and 5 used.
DropFileLines CallInfoSample();

}  // namespace gatepost::testing
