// The scores file and its bulletins in the data folder, shared by every node of the board:
// a writer holds the file's exclusive lock, a reader a shared one.
#pragma once

#include <vector>

#include "scores.h"

namespace lagoon {

// Appends the caller's finished set and writes both bulletins again, under one exclusive lock:
// nodes finishing together lose no record, and the bulletin written last holds every record.
// A failure costs the record or the bulletins and a line in GATEPOST.ERR, never the call.
void RecordFinishedSet(int set, int right, int questions);

// Every record of the scores file. A missing file has none; one that cannot be read is logged
// and has none.
std::vector<ScoreRecord> ReadScores();

}  // namespace lagoon
