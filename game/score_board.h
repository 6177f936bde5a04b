// The board of top scores: the ten best results of each set side by side. The same board is
// shown at the menu and written as the bulletins.
#pragma once

#include <string>
#include <vector>

#include "scores.h"

namespace lagoon {

// A text at a column in a colour.
struct BoardPiece {
  int Column = 1;
  std::string Text;
  int Colour = 15;
};

// The pieces of one screen row, by column.
struct BoardLine {
  int Row = 1;
  std::vector<BoardPiece> Pieces;
};

// Rows 2 to 18 of the screen.
std::vector<BoardLine> ScoreBoard(const std::vector<ScoreRecord>& records);
// The board with a last line saying when it was made.
std::vector<BoardLine> BulletinBoard(const std::vector<ScoreRecord>& records,
                                     const std::string& updated);

// On both screens; the callers' names are shown as they are, markers and all.
void DrawScoreBoard(const std::vector<BoardLine>& board);

// A bulletin file for the board: in ANSI colour, or as plain text. Lines end in CR LF.
std::string AnsiBulletin(const std::vector<BoardLine>& board);
std::string PlainBulletin(const std::vector<BoardLine>& board);

}  // namespace lagoon
