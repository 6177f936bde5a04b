/*
 * Picks and reorders the questions one call of a set asks, with one shared Mersenne Twister
 * generator behind every draw. DrawQuestions chooses and orders the question indices, then passes
 * each chosen question through ShuffleChoices when the set shuffles its choices. ShuffleChoices
 * moves the wordings and uses BracketedLetters to rewrite the letters its feedback lines name.
 * Every draw comes from the same generator in that order, so one seed repeats a whole call.
 */
#include "question_draw.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string_view>

namespace lagoon {

namespace {

// A letter's position here is its index into movedTo.
constexpr std::string_view kLetters = "ABCD";
// What may stand between a bracket and the letter: the colour markers and their prefixes.
constexpr std::string_view kMarkup = "~`@^|{}*%";

// Empty until the first QuestionDraw or SeedQuestionDraw; a later seed replaces the generator and
// restarts its sequence.
std::optional<std::mt19937> draw;

// Only the letter byte is rewritten, so its markers and brackets stay where they were.
void FollowLetters(std::string& text, const std::array<char, 4>& movedTo) {
  for (const std::size_t at : BracketedLetters(text))
    text[at] = movedTo[kLetters.find(text[at])];
}

}  // namespace

std::mt19937& QuestionDraw() {
  if (!draw) draw.emplace(std::random_device()());
  return *draw;
}

void SeedQuestionDraw(std::uint32_t seed) {
  draw.emplace(seed);
}

// For "({D{)", '(' is at 0, D at 2 and the next non-marker at 4 is ')', so 2 is kept; "(Dolphin)"
// fails the closing test and is skipped.
std::vector<std::size_t> BracketedLetters(const std::string& text) {
  std::vector<std::size_t> letters;
  for (std::size_t open = text.find('('); open != std::string::npos;
       open = text.find('(', open + 1)) {
    const std::size_t letter = text.find_first_not_of(kMarkup, open + 1);
    if (letter == std::string::npos || kLetters.find(text[letter]) == std::string_view::npos) {
      continue;
    }
    const std::size_t close = text.find_first_not_of(kMarkup, letter + 1);
    if (close != std::string::npos && text[close] == ')') letters.push_back(letter);
  }
  return letters;
}

Question ShuffleChoices(const Question& question, std::mt19937& random) {
  // from[place] is the original choice whose wording lands at place. With from {2,0,3,1}, slot A
  // shows C's wording and movedTo becomes {B,D,A,C}, so an answer D becomes C.
  std::array<std::size_t, 4> from{0, 1, 2, 3};
  std::shuffle(from.begin(), from.end(), random);
  Question moved = question;
  std::array<char, 4> movedTo{};
  for (std::size_t place = 0; place < from.size(); ++place) {
    // The letter and its markers stay in their place; the wording moves.
    moved.Options[place] = question.Options[place].substr(0, kChoiceLead) +
                           question.Options[from[place]].substr(kChoiceLead);
    movedTo[from[place]] = kLetters[place];
  }
  moved.Answer = movedTo[kLetters.find(question.Answer)];
  FollowLetters(moved.Right.Text, movedTo);
  for (FeedbackLine& line : moved.Wrong)
    FollowLetters(line.Text, movedTo);
  return moved;
}

std::vector<Question> DrawQuestions(const QuestionSet& set, std::mt19937& random) {
  std::vector<std::size_t> order(set.Questions.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Ask 0 means the whole set, and a count above the pool is capped. With 10 questions and Ask 4
  // on an unshuffled set, four random indices such as {1,4,7,9} are sorted back into file order; a
  // whole unshuffled set takes no draw here.
  const std::size_t asked =
      set.Ask > 0 ? std::min(static_cast<std::size_t>(set.Ask), order.size()) : order.size();
  if (set.Shuffled || asked < order.size()) {
    std::shuffle(order.begin(), order.end(), random);
    order.resize(asked);
    if (!set.Shuffled) std::sort(order.begin(), order.end());
  }
  std::vector<Question> questions;
  questions.reserve(order.size());
  for (const std::size_t index : order) {
    const Question& question = set.Questions[index];
    questions.push_back(set.ShuffledChoices ? ShuffleChoices(question, random) : question);
  }
  return questions;
}

}  // namespace lagoon
