// A set drawn from its pool: how many, which, in what order, and choices that move with their
// letters. The draws are seeded, so each run sees the same ones.
#include "game/question_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/question_file.h"

namespace lagoon {
namespace {

// Question n of the pool: "Question n?", its right wording "Right n" under the letter "ABCD"[n
// % 4], and a wrong line that names that letter in brackets.
std::string Pool(const std::string& setWords, int size) {
  // The words after the screen file name are the set's settings, so ", ask 8, shuffled choices"
  // makes set 1 a pool that is drawn from. Sets 2 and 3 are added at the end because the parser
  // refuses a file that lacks any of the three sets.
  std::string text = "Set 1: ONE.DAT" + setWords + "\n";
  for (int n = 0; n < size; ++n) {
    const std::string number = std::to_string(n);
    // The right answer's letter cycles through the four: question 5 gets "ABCD"[1], which is B.
    const char letter = "ABCD"[n % 4];
    text += "Question: Question " + number + "?\n";
    for (char choice : std::string("ABCD")) {
      // Each choice ends in its own letter, so every wording is distinct. For question 5 the right
      // one reads "Right 5B" and the others read "Other 5A", "Other 5C" and "Other 5D".
      text += std::string(1, choice) + ": " + (choice == letter ? "Right " : "Other ") + number +
              choice + "\n";
    }
    // The letter is written as "({B{)", a bracketed letter with markers. A set that shuffles its
    // choices accepts only that form, and the draw is expected to rewrite it to the answer's new
    // letter.
    text += "Answer: " + std::string(1, letter) + "\nRight: Yes!\nWrong: ^Wrong^!, it was ({" +
            letter + "{) Right " + number + ".\n";
  }
  return text +
         "Set 2: TWO.DAT\nQuestion: Two?\nA: a\nB: b\nC: c\nD: d\nAnswer: A\nRight: Y\n"
         "Wrong: N\nSet 3: THREE.DAT\nQuestion: Three?\nA: a\nB: b\nC: c\nD: d\n"
         "Answer: A\nRight: Y\nWrong: N\n";
}

QuestionSet FirstSet(const std::string& setWords, int size) {
  return ParseQuestionFile(Pool(setWords, size)).front();
}

// Where each drawn question stands in the pool.
std::vector<int> PoolPlaces(const std::vector<Question>& drawn) {
  std::vector<int> places;
  // The text "Question 5?" loses its first nine characters, "Question ", and std::stoi reads 5 and
  // stops at the '?'.
  for (const Question& question : drawn)
    places.push_back(std::stoi(question.Text.substr(9)));
  return places;
}

TEST(QuestionDraw, APoolOfTwentyAsksEightShuffledWithTheirLettersFollowing) {
  const QuestionSet set = FirstSet(", ask 8, shuffled choices", 20);
  ASSERT_EQ(set.Questions.size(), 20u);
  EXPECT_EQ(set.Ask, 8);
  EXPECT_TRUE(set.Shuffled);
  EXPECT_TRUE(set.ShuffledChoices);
  // One seed before both calls makes the test repeatable, and the second call goes on from where
  // the first left the random sequence.
  SeedQuestionDraw(22);
  const std::vector<Question> first = DrawQuestions(set, QuestionDraw());
  const std::vector<Question> second = DrawQuestions(set, QuestionDraw());
  for (const auto& drawn : {first, second}) {
    ASSERT_EQ(drawn.size(), 8u);
    const std::vector<int> places = PoolPlaces(drawn);
    EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), 8u) << "no question twice";
    bool movedAnswer = false;
    for (const Question& question : drawn) {
      const int n = std::stoi(question.Text.substr(9));
      ASSERT_GE(n, 0);
      ASSERT_LT(n, 20);
      // Answer is a letter from A to D, so subtracting 'A' gives the index of the right choice in
      // Options.
      const auto place = static_cast<std::size_t>(question.Answer - 'A');
      ASSERT_LT(place, 4u);
      // The text after kChoiceLead is the wording, and the text before it is the letter with its
      // markers. The wording moves with the answer, while the lead stays with the position.
      EXPECT_EQ(question.Options[place].substr(kChoiceLead),
                "Right " + std::to_string(n) + std::string(1, "ABCD"[n % 4]));
      EXPECT_EQ(question.Options[place].substr(0, kChoiceLead),
                set.Questions[static_cast<std::size_t>(n)].Options[place].substr(0, kChoiceLead))
          << "the letters and their colours stay in place";
      EXPECT_NE(question.Wrong[0].Text.find(std::string("({") + question.Answer + "{)"),
                std::string::npos)
          << question.Wrong[0].Text;
      // A single question whose answer left its file letter is enough to show that this seeded
      // draw moved the choices.
      movedAnswer = movedAnswer || question.Answer != "ABCD"[n % 4];
    }
    EXPECT_TRUE(movedAnswer) << "the choices move";
  }
  EXPECT_NE(PoolPlaces(first), PoolPlaces(second)) << "two calls, two draws";
  // An unsorted draw shows that the questions were put in a new order, and not only picked.
  EXPECT_FALSE(std::is_sorted(PoolPlaces(first).begin(), PoolPlaces(first).end()));
}

TEST(QuestionDraw, AskWithoutShuffledKeepsTheFilesOrderAndChoices) {
  const QuestionSet set = FirstSet(", ask 5", 12);
  SeedQuestionDraw(7);
  const std::vector<Question> first = DrawQuestions(set, QuestionDraw());
  const std::vector<Question> second = DrawQuestions(set, QuestionDraw());
  ASSERT_EQ(first.size(), 5u);
  const std::vector<int> places = PoolPlaces(first);
  // With only "ask", the draw picks five of the twelve at random but keeps them in file order, so
  // two calls differ while each stays sorted.
  EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
  EXPECT_EQ(std::set<int>(places.begin(), places.end()).size(), 5u);
  EXPECT_NE(places, PoolPlaces(second));
  for (std::size_t i = 0; i < first.size(); ++i) {
    const Question& original = set.Questions[static_cast<std::size_t>(places[i])];
    EXPECT_EQ(first[i].Options, original.Options);
    EXPECT_EQ(first[i].Answer, original.Answer);
  }
}

TEST(QuestionDraw, WithoutTheWordsASetIsAskedWholeAndInOrder) {
  const QuestionSet set = FirstSet("", 6);
  // Ask 0 stands for the whole set, so all six come back in the file's order and unchanged.
  EXPECT_EQ(set.Ask, 0);
  EXPECT_FALSE(set.Shuffled);
  EXPECT_FALSE(set.ShuffledChoices);
  SeedQuestionDraw(1);
  const std::vector<Question> drawn = DrawQuestions(set, QuestionDraw());
  EXPECT_EQ(PoolPlaces(drawn), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(drawn[3].Options, set.Questions[3].Options);
  EXPECT_EQ(drawn[3].Wrong[0].Text, set.Questions[3].Wrong[0].Text);
}

// The order is shuffled, but the sorted places are still 0 to 9, each exactly once, so every
// question is asked.
TEST(QuestionDraw, ShuffledAloneMovesTheQuestionsButNotTheirChoices) {
  const QuestionSet set = FirstSet(", shuffled", 10);
  SeedQuestionDraw(3);
  const std::vector<Question> drawn = DrawQuestions(set, QuestionDraw());
  std::vector<int> places = PoolPlaces(drawn);
  EXPECT_FALSE(std::is_sorted(places.begin(), places.end()));
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_EQ(drawn[i].Options, set.Questions[static_cast<std::size_t>(places[i])].Options);
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The letters field holds the offset of each named letter in the text. In "(^B^) or ({C{)" these
// are 2 and 11, with the markers counted.
struct Bracketed {
  std::string text;
  std::vector<std::size_t> letters;
};

TEST(QuestionDraw, ALetterIsNamedInBracketsMarkersAllowed) {
  const Bracketed cases[] = {
      {"it was (D)", {8}},     {"(^B^) or ({C{)", {2, 11}}, {"(*{A{)!", {3}},
      {"(E) (a) (AB) (D", {}}, {"no letter at all", {}},
  };
  for (const Bracketed& c : cases)
    EXPECT_EQ(BracketedLetters(c.text), c.letters) << c.text;
}

}  // namespace
}  // namespace lagoon
