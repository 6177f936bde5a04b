// The questions one call of a set asks: the whole set in the file's order, or drawn from its
// pool and put in a new order, with each question's choices moved about too.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "question_sets.h"

namespace lagoon {

// The game's draws: seeded from the system at the first draw of a call, or by the tests.
std::mt19937& QuestionDraw();
void SeedQuestionDraw(std::uint32_t seed);

// The questions of this call, as the set's line says: "ask N" draws N of them, in the file's
// order unless the set is shuffled.
std::vector<Question> DrawQuestions(const QuestionSet& set, std::mt19937& random);

// The question with its four choices in a new order; the answer and the letters its Right and
// Wrong lines name in brackets follow their choices.
Question ShuffleChoices(const Question& question, std::mt19937& random);

// Where a text names a choice's letter as the choices show it: "(D)", markers allowed around
// the letter ("({D{)"). The offsets of the letters.
std::vector<std::size_t> BracketedLetters(const std::string& text);

}  // namespace lagoon
