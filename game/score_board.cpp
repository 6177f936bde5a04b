/*
 * Lays out the top-scores board as rows of placed, coloured pieces, then draws those pieces on the
 * screen or renders them as bulletin text. ScoreBoard takes each set's ranked results from
 * TopScores and builds its rows in rising order: heading, set titles and rules, one row per rank,
 * and a note when no set has a result. BulletinBoard adds a dated row. Bulletin relies on rows
 * rising and on each row's pieces rising by column.
 */
#include "score_board.h"

#include <algorithm>
#include <array>
#include <utility>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/text.h>

namespace lagoon {

namespace {

// Each cell is kCellWidth wide, so set one spans 6 to 29, and one blank column separates the
// cells; the last cell ends at 79.
constexpr std::array<int, 3> kSetColumns = {6, 31, 56};
constexpr std::array<const char*, 3> kSetTitles = {"Set One", "Set Two", "Set Three"};
constexpr int kCellWidth = 24;
constexpr std::size_t kNameWidth = 15;
constexpr int kFirstRankRow = 7;

// The column Display centres a text of this width at.
int CentredColumn(std::size_t width) {
  // Example: a 26-wide text gets pad 54 and starts at column 27; a text of 78 or more columns
  // starts at 1.
  const int pad = 80 - static_cast<int>(width);
  return pad > 1 ? pad / 2 : 1;
}

// The pieces are laid end to end from the column that centres their total width, so a heading in
// several colours reads as one centred text.
BoardLine Centred(int row, const std::vector<std::pair<std::string, int>>& parts) {
  std::size_t width = 0;
  for (const auto& part : parts)
    width += part.first.size();
  BoardLine line{row, {}};
  int column = CentredColumn(width);
  for (const auto& [text, colour] : parts) {
    line.Pieces.push_back({column, text, colour});
    column += static_cast<int>(text.size());
  }
  return line;
}

std::string ScoreText(const ScoreRecord& record) {
  return std::to_string(record.Right) + " of " + std::to_string(record.Questions);
}

BoardLine RankLine(std::size_t rank, const std::array<std::vector<ScoreRecord>, 3>& tops) {
  BoardLine line{kFirstRankRow + static_cast<int>(rank), {}};
  for (std::size_t set = 0; set < tops.size(); ++set) {
    const int column = kSetColumns[set];
    if (rank < tops[set].size()) {
      const ScoreRecord& record = tops[set][rank];
      const std::string score = ScoreText(record);
      line.Pieces.push_back({column, gatepost::Left(record.Name, kNameWidth), 15});
      // Right-aligns the score to the cell's last column: "7 of 10" in set one starts at 6 + 24 -
      // 7 = 23 and ends at 29.
      line.Pieces.push_back({column + kCellWidth - static_cast<int>(score.size()), score, 14});
    } else if (rank == 0) {
      line.Pieces.push_back({column, "no scores yet", 8});
    }
  }
  const bool anyResult =
      std::any_of(tops.begin(), tops.end(), [rank](const auto& top) { return rank < top.size(); });
  if (anyResult) {
    std::string number = std::to_string(rank + 1) + ".";
    // Pads to three characters so " 1." lines up with "10.", and goes in front because Bulletin
    // expects the pieces by rising column.
    if (number.size() < 3) number.insert(0, " ");
    line.Pieces.insert(line.Pieces.begin(), BoardPiece{2, number, 7});
  }
  return line;
}

// "\x1b[0;1;36;40m": the colour on black, as the screen files write it.
std::string ColourSequence(int colour) {
  static constexpr std::array<char, 8> kAnsiDigit = {'0', '4', '2', '6', '1', '5', '3', '7'};
  // The index is the colour's low three bits, and colours above 7 add "1;". Example: 14 gives 14 %
  // 8 = 6, digit '3', so "\x1b[0;1;33;40m".
  return std::string("\x1b[0;") + (colour > 7 ? "1;" : "") + "3" +
         kAnsiDigit[static_cast<std::size_t>(colour % 8)] + ";40m";
}

std::string Bulletin(const std::vector<BoardLine>& board, bool colour) {
  std::string bytes;
  int row = 1;
  for (const BoardLine& line : board) {
    // Writes an empty line for each skipped row, such as rows 1 and 4, so that each line lands on
    // its own row.
    for (; row < line.Row; ++row)
      bytes += "\r\n";
    int column = 1;
    for (const BoardPiece& piece : line.Pieces) {
      // Pads with blanks up to the piece's column. A piece that starts left of the text already
      // written follows it directly.
      if (piece.Column > column) bytes.append(static_cast<std::size_t>(piece.Column - column), ' ');
      if (colour) bytes += ColourSequence(piece.Colour);
      bytes += piece.Text;
      column = std::max(column, piece.Column + static_cast<int>(piece.Text.size()));
    }
    if (colour && !line.Pieces.empty()) bytes += "\x1b[0m";
    bytes += "\r\n";
    row = line.Row + 1;
  }
  return bytes;
}

}  // namespace

std::vector<BoardLine> ScoreBoard(const std::vector<ScoreRecord>& records) {
  std::vector<BoardLine> board;
  board.push_back(Centred(2, {{"LAGOON QUIZ", 14}, {"  -  ", 8}, {"Top Scores", 15}}));
  board.push_back(Centred(3, {{"The ten best results of each set", 7}}));
  BoardLine titles{5, {}};
  BoardLine rules{6, {}};
  std::array<std::vector<ScoreRecord>, 3> tops;
  for (std::size_t set = 0; set < tops.size(); ++set) {
    titles.Pieces.push_back({kSetColumns[set], kSetTitles[set], 11});
    rules.Pieces.push_back({kSetColumns[set], std::string(kCellWidth, '-'), 3});
    tops[set] = TopScores(records, static_cast<int>(set) + 1);
  }
  board.push_back(std::move(titles));
  board.push_back(std::move(rules));
  for (std::size_t rank = 0; rank < kTopScoresPerSet; ++rank) {
    BoardLine line = RankLine(rank, tops);
    // Ranks beyond every set's results come back with no pieces and are left out.
    if (!line.Pieces.empty()) board.push_back(std::move(line));
  }
  if (std::all_of(tops.begin(), tops.end(), [](const auto& top) { return top.empty(); })) {
    board.push_back(Centred(18, {{"No one has finished a set yet: be the first!", 14}}));
  }
  return board;
}

std::vector<BoardLine> BulletinBoard(const std::vector<ScoreRecord>& records,
                                     const std::string& updated) {
  std::vector<BoardLine> board = ScoreBoard(records);
  board.push_back(Centred(20, {{"Updated " + updated, 8}}));
  return board;
}

void DrawScoreBoard(const std::vector<BoardLine>& board) {
  for (const BoardLine& line : board) {
    for (const BoardPiece& piece : line.Pieces) {
      gatepost::Door.RawText = 1;
      gatepost::Display(piece.Text, piece.Colour, 0, 0, 0, line.Row, piece.Column);
    }
  }
}

std::string AnsiBulletin(const std::vector<BoardLine>& board) {
  return Bulletin(board, true);
}

std::string PlainBulletin(const std::vector<BoardLine>& board) {
  return Bulletin(board, false);
}

}  // namespace lagoon
