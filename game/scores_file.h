// The scores file and its bulletins in the data folder, shared by every node of the board:
// a writer holds the file's exclusive lock, a reader a shared one.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "scores.h"

namespace lagoon {

// The most of the scores file that is read: its end, the newest records.
inline constexpr std::size_t kMostScoresBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMostScoresLines = 10000;

// Appends the caller's finished set and writes both bulletins again, under one exclusive lock:
// nodes finishing together lose no record, and the bulletin written last holds every record.
// A failure costs the record or the bulletins and a line in GATEPOST.ERR, never the call; a
// lock another process holds too long is also told on the screen.
void RecordFinishedSet(int set, int right, int questions);

// The records of the scores file (of its end, when it is longer than the bounds above). A
// missing file has none; one that cannot be read is logged and has none. Nothing when another
// process holds the file's lock too long: the screen says so, and the log.
std::optional<std::vector<ScoreRecord>> ReadScores();

// At the start of a call: removes the bulletins' temporaries a killed door left, when no other
// node is writing the scores just now.
void RemoveScoresLeftovers();

}  // namespace lagoon
