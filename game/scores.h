// The scores file: one line per finished set, appended by every node of the board. A line is
// the date and time, the set, the right answers, the questions and the caller's name, joined
// by tabs and ended by CR LF. Lines that are torn or not of this form are skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lagoon {

struct ScoreRecord {
  std::string When;  // "1994-01-15 14:05:00": sorts as it reads
  int Set = 0;
  int Right = 0;
  int Questions = 0;
  std::string Name;
};

// The most results the board shows for each set.
inline constexpr std::size_t kTopScoresPerSet = 10;
// A set that asked fewer questions is too easy to top: it is kept but never ranked.
inline constexpr int kFewestQuestionsRanked = 5;

// The record's line, CR LF included. Control characters in the name become blanks, the PC
// letters that share their bytes with C1 controls their plain look-alikes.
std::string ScoreLine(const ScoreRecord& record);
// Every whole, well-formed line of a scores file, in the file's order; names as ScoreLine
// would write them.
std::vector<ScoreRecord> ParseScores(std::string_view bytes);
// The best results of a set that asked at least kFewestQuestionsRanked questions: the highest
// share of right answers first, then the earliest.
std::vector<ScoreRecord> TopScores(const std::vector<ScoreRecord>& records, int set);

}  // namespace lagoon
