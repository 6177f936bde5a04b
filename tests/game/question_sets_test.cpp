/*
 * Tests that drive the question sets through the game fixture: TypeRemote queues the caller's
 * keys, then PlayQuestionSet or AskQuestion consumes them, and the bytes sent are replayed into
 * screens taken at a given key, before the last clear, or after a byte offset. Parameterised
 * suites cover each set's length and opening art, which keys answer a question, right and wrong
 * feedback lines with their rows and columns, the closing score line, leaving a set with Q, and
 * keys typed while a verdict stands. Pauses are measured as differences of SentAt between escape
 * sequences found in Sent().
 */
#include "game/question_sets.h"

#include <gtest/gtest.h>

#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>

#include "game/game_flow.h"
#include "game/scores.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

using gatepost::Door;
using gatepost::PlainForm;

// Sets and questions are numbered from 1 here and shifted to 0-based indexes without a bounds
// check, so only numbers that exist in QuestionSets may be passed.
const Question& SetQuestion(int set, int number) {
  return QuestionSets()[static_cast<std::size_t>(set - 1)]
      .Questions[static_cast<std::size_t>(number - 1)];
}

// Start column that centres the plain text on an 80-column screen, never below 1. A 30-character
// line leaves 50 free columns and starts at 25; a line of 79 or more characters starts at 1.
int CentredColumn(const std::string& text) {
  const int pad = 80 - static_cast<int>(PlainForm(text).size());
  return pad > 1 ? pad / 2 : 1;
}

// A Centred line ignores its stored Column and is placed by CentredColumn instead.
int ColumnOf(const FeedbackLine& line) {
  return line.Centred ? CentredColumn(line.Text) : line.Column;
}

// The feedback line as the caller sees it.
void ExpectShown(const gatepost::testing::Screen& screen, const FeedbackLine& line) {
  // Only the plain form is compared, so colour codes inside the feedback text do not affect the
  // match.
  const std::string plain = PlainForm(line.Text);
  EXPECT_EQ(screen.Text(line.Row, ColumnOf(line), static_cast<int>(plain.size())), plain)
      << screen.Dump();
}

// number is the 1-based set, questions its expected length, and screenText a phrase from the art
// shown before the first question.
struct SetSize {
  int number;
  std::size_t questions;
  const char* screenText;
};

class PlaySetTest : public GameTest, public ::testing::WithParamInterface<SetSize> {};

TEST_P(PlaySetTest, ShowsTheSetFileThenAsksEveryQuestionInOrder) {
  const SetSize& size = GetParam();
  // One 'b' per question, so each question takes exactly one key and KeysTaken must equal the
  // set's length.
  TypeRemote(std::string(size.questions, 'b'));
  PlayQuestionSet(size.number);
  const QuestionSet& set = QuestionSets()[static_cast<std::size_t>(size.number - 1)];
  ASSERT_EQ(set.Questions.size(), size.questions);
  ASSERT_EQ(KeysTaken(), size.questions);
  EXPECT_EQ(Count("Take a "), size.questions);

  // The art must be sent before the first move to row 9, and at least one second earlier by
  // SentAt.
  const std::size_t art = Sent().find(size.screenText);
  const std::size_t first = Sent().find("\x1b[9;");  // the first question's row
  ASSERT_NE(art, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(art, first);
  EXPECT_GE(SentAt(first) - SentAt(art), 1);

  for (std::size_t i = 0; i < set.Questions.size(); ++i) {
    auto screen = CallerScreenAtKey(i);
    const std::string text = PlainForm(set.Questions[i].Text);
    EXPECT_EQ(screen->Text(9, CentredColumn(text), static_cast<int>(text.size())), text);
    EXPECT_FALSE(screen->Contains(size.screenText)) << "each question starts on a clear screen";
  }
  // After the last output, rows 1 to 23 must all be blank.
  auto after = CallerScreenAfter(Sent().size());
  for (int row = 1; row <= 23; ++row)
    EXPECT_EQ(after->Row(row), "") << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Sets, PlaySetTest,
                         ::testing::Values(SetSize{1, 8, "Oceans, reefs and explorers"},
                                           SetSize{2, 9, "Whales, islands and ships"},
                                           SetSize{3, 7, "Birds, rafts and atolls"}));

TEST_F(GameTest, AQuestionShowsItsTextOptionsAndPromptInPlace) {
  const Question& question = SetQuestion(1, 1);
  TypeRemote("a");
  AskQuestion(question);
  auto screen = CallerScreenAtKey(0);
  // Options fill rows 11 to 14 from column 33. The cell at column 34 has a colour per option (9,
  // 14, 11, 13 in order), and column 37 has colour 15.
  for (int i = 0; i < 4; ++i) {
    const std::string option = PlainForm(question.Options[static_cast<std::size_t>(i)]);
    EXPECT_EQ(screen->Text(11 + i, 33, static_cast<int>(option.size())), option);
    EXPECT_EQ(screen->Cell(11 + i, 34).fg, i == 0 ? 9 : i == 1 ? 14 : i == 2 ? 11 : 13);
    EXPECT_EQ(screen->Cell(11 + i, 37).fg, 15);
  }
  // The prompt's 13 characters cover columns 33 to 45, and the cursor waits at 47, one blank
  // column after it.
  EXPECT_EQ(screen->Text(16, 33, 13), "Take a Guess!");
  EXPECT_EQ(screen->CursorRow(), 16);
  EXPECT_EQ(screen->CursorCol(), 47);
}

// How the leading keys of a case are expected to be treated. Ignored keys leave the trailing "d"
// to answer.
enum class Taken { Right, Wrong, Ignored };

struct Answer {
  std::string keys;
  Taken taken;
};

class AnswerTest : public GameTest, public ::testing::WithParamInterface<Answer> {};

// Set 1, question 1: the answer is D and its wrong line is light red. A key that does not
// answer is followed by "d", the right answer.
TEST_P(AnswerTest, OnlyTheLettersAToDInEitherCaseAnswer) {
  const Question& question = SetQuestion(1, 1);
  ASSERT_EQ(question.Answer, 'D');
  const bool ignored = GetParam().taken == Taken::Ignored;
  // Every case ends with "d". After an answering key it stays unread in incoming. After ignored
  // keys it is the answer, so those cases end as right.
  TypeRemote(GetParam().keys + "d");
  AskQuestion(question);
  EXPECT_EQ(caller_->incoming.size(), ignored ? 0u : 1u) << "the key after an answer is unread";
  const bool right = GetParam().taken != Taken::Wrong;
  auto screen = CallerScreenBeforeLastClear();
  // Only the first wrong line is used for this question. The line of the other verdict must not
  // appear at all.
  const FeedbackLine& shown = right ? question.Right : question.Wrong.front();
  const FeedbackLine& hidden = right ? question.Wrong.front() : question.Right;
  ExpectShown(*screen, shown);
  EXPECT_FALSE(screen->Contains(PlainForm(hidden.Text)));
  EXPECT_EQ(screen->Row(20), "") << "the keys' line goes with the verdict";
  // The last character of the line is outside any highlight: the line's own colour.
  const int end = ColumnOf(shown) + static_cast<int>(PlainForm(shown.Text).size()) - 1;
  // The verdict sits on row 16: colour 15 at the end of the right line, 12 at the end of the wrong
  // one.
  EXPECT_EQ(screen->Cell(16, end).fg, right ? 15 : 12);
  // The last move to row 16 is the verdict, and the final clear comes two seconds after it.
  const std::size_t feedback = Sent().rfind("\x1b[16;");
  EXPECT_EQ(SentAt(Sent().rfind("\x1b[2J")) - SentAt(feedback), 2);
  auto after = CallerScreenAfter(Sent().size());
  EXPECT_EQ(after->Row(16), "");
  if (ignored) {
    EXPECT_EQ(caller_->keyMarks.front(), caller_->keyMarks.back())
        << "not a byte goes out for a key that does not answer";
    // When "d" came, the ignored key had left nothing: no verdict, no echo, the cursor waiting
    // after the prompt.
    auto waiting = CallerScreenAtKey(KeysTaken() - 1);
    // Row 16 holds 32 spaces before the prompt, which puts it at column 33 as in the layout test.
    EXPECT_EQ(waiting->Row(16), std::string(32, ' ') + "Take a Guess!") << waiting->Dump();
    EXPECT_EQ(waiting->Row(17), "");
    EXPECT_TRUE(waiting->Contains("Answer with A, B, C or D   -   Q leaves the set"));
    EXPECT_EQ(waiting->CursorRow(), 16);
    EXPECT_EQ(waiting->CursorCol(), 47);
  }
}

// "\x1b[A" arrives as three keys, and "x5\r " puts several ignored keys before the "d". All of
// them must be passed over.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerTest,
    ::testing::Values(Answer{"d", Taken::Right}, Answer{"D", Taken::Right},
                      Answer{"A", Taken::Wrong}, Answer{"b", Taken::Wrong},
                      Answer{"c", Taken::Wrong}, Answer{"7", Taken::Ignored},
                      Answer{"x", Taken::Ignored}, Answer{"E", Taken::Ignored},
                      Answer{" ", Taken::Ignored}, Answer{"\r", Taken::Ignored},
                      Answer{"\x7f", Taken::Ignored}, Answer{"\b", Taken::Ignored},
                      Answer{"\x1b[A", Taken::Ignored}, Answer{"-", Taken::Ignored},
                      Answer{"x5\r ", Taken::Ignored}));

// With kSilence as the only key, the wait ends with no key taken, Door.InputText holds "-1", and
// the first wrong line is shown.
TEST_F(GameTest, TheTimeOutCountsAsWrongAndLeavesMinusOne) {
  TypeRemote(std::string(1, kSilence));
  AskQuestion(SetQuestion(3, 4));
  EXPECT_EQ(Door.InputText, "-1");
  EXPECT_EQ(KeysTaken(), 0u);
  ExpectShown(*CallerScreenBeforeLastClear(), SetQuestion(3, 4).Wrong.front());
}

// The three wrong lines stand on consecutive rows 16, 17 and 18.
TEST_F(GameTest, SetOneQuestionFiveShowsThreeWrongLines) {
  const Question& question = SetQuestion(1, 5);
  ASSERT_EQ(question.Wrong.size(), 3u);
  TypeRemote("a");
  AskQuestion(question);
  auto screen = CallerScreenBeforeLastClear();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(question.Wrong[i].Row, 16 + static_cast<int>(i));
    ExpectShown(*screen, question.Wrong[i]);
  }
}

// number is a question of set 1 whose right line is placed at column rather than centred.
struct FixedRight {
  int number;
  int column;
};

class FixedRightLineTest : public GameTest, public ::testing::WithParamInterface<FixedRight> {};

TEST_P(FixedRightLineTest, RightLineStandsAtItsColumn) {
  const Question& question = SetQuestion(1, GetParam().number);
  // Typing the question's own Answer letter must produce the right verdict.
  TypeRemote(std::string(1, question.Answer));
  AskQuestion(question);
  EXPECT_FALSE(question.Right.Centred);
  EXPECT_EQ(question.Right.Column, GetParam().column);
  ExpectShown(*CallerScreenBeforeLastClear(), question.Right);
}

INSTANTIATE_TEST_SUITE_P(SetOne, FixedRightLineTest,
                         ::testing::Values(FixedRight{3, 25}, FixedRight{5, 30}));

// right is how many of the set's answers equal key in either case. Set 3's answers are D D C B D B
// D, so 'd' matches 4 of 7.
struct SetScore {
  int set;
  char key;  // typed for every question
  int right;
  int asked;
};

class ScoreLineTest : public GameTest, public ::testing::WithParamInterface<SetScore> {};

// After the last verdict the score stands alone, centred, for three seconds.
TEST_P(ScoreLineTest, EndsTheSetCentredForThreeSeconds) {
  const SetScore& score = GetParam();
  TypeRemote(std::string(static_cast<std::size_t>(score.asked), score.key));
  PlayQuestionSet(score.set);
  const std::string expected = "You answered " + std::to_string(score.right) + " of " +
                               std::to_string(score.asked) + " correctly.";
  auto shown = CallerScreenBeforeLastClear();
  const int column = CentredColumn(expected);
  EXPECT_EQ(shown->Text(12, column, static_cast<int>(expected.size())), expected) << shown->Dump();
  EXPECT_EQ(shown->Cell(12, column).fg, 15);
  // "You answered " is 13 characters, so column + 13 is the first digit, which is coloured 11
  // while the words are 15.
  EXPECT_EQ(shown->Cell(12, column + 13).fg, 11) << "the numbers stand out";
  EXPECT_FALSE(shown->Contains("Take a ")) << "the last question is gone";
  const std::size_t at = Sent().rfind("You answered");
  // The clear comes three seconds after the score line.
  EXPECT_EQ(SentAt(Sent().rfind("\x1b[2J")) - SentAt(at), 3);
}

INSTANTIATE_TEST_SUITE_P(Sets, ScoreLineTest,
                         ::testing::Values(SetScore{3, 'd', 4, 7}, SetScore{1, 'b', 1, 8},
                                           SetScore{2, 'C', 4, 9}, SetScore{2, 'a', 2, 9}));

struct Leaving {
  std::string keys;  // after "3" at the menu; set 3's answers are D D C B D B D
  std::string score;
  std::size_t leaveQuestions;  // times "Leave this set? (Y/N)" was asked
  bool kept;                   // the set went into the scores file
};

class LeaveSetTest : public GameTest, public ::testing::WithParamInterface<Leaving> {};

// Q at a question asks first; Y shows the score so far and brings the menu back, and a set
// left early is not kept. N, like a time-out at the question, goes on with the question.
TEST_P(LeaveSetTest, QAsksAndYLeavesWithTheScoreSoFar) {
  const Leaving& leaving = GetParam();
  // The final "q" is typed at the returned menu and ends the program, so every case must also
  // consume all of its keys.
  TypeRemote("3" + leaving.keys + "q");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  EXPECT_TRUE(caller_->incoming.empty());
  EXPECT_EQ(Count("Leave this set? (Y/N)"), leaving.leaveQuestions);
  const std::size_t score = Sent().rfind("You answered");
  ASSERT_NE(score, std::string::npos);
  auto shown = CallerScreenAfter(Sent().find("\x1b[2J", score));
  EXPECT_EQ(shown->Text(12, CentredColumn(leaving.score), static_cast<int>(leaving.score.size())),
            leaving.score)
      << shown->Dump();
  EXPECT_FALSE(shown->Contains("Leave this set?"));
  EXPECT_FALSE(shown->Contains("Take a "));
  EXPECT_NE(Sent().find("M A I N", score), std::string::npos) << "the menu comes back";
  EXPECT_EQ(ParseScores(ReadFile("LAGOON.SCO")).size(), leaving.kept ? 1u : 0u);
}

// In "qnddcqNbdbd", q asks, n goes on, d d c answer three questions, q asks again, N goes on, and
// b d b d answer the rest: 7 of 7 after two leave questions, kept. "ddaqY" leaves after d d a with
// 2 of 3. In "dQx\ry", x and the return do not answer the leave question, so only y leaves.
INSTANTIATE_TEST_SUITE_P(
    Keys, LeaveSetTest,
    ::testing::Values(Leaving{"qy", "You answered 0 of 0 correctly.", 1, false},
                      Leaving{"ddaqY", "You answered 2 of 3 correctly.", 1, false},
                      Leaving{"dQx\ry", "You answered 1 of 1 correctly.", 1, false},
                      Leaving{"qnddcqNbdbd", "You answered 7 of 7 correctly.", 2, true},
                      Leaving{"dq" + std::string(1, kSilence) + "cbdbd",
                              "You answered 6 of 7 correctly.", 1, true}));

// A caller who goes on typing while a verdict, and then the score, stand: those keys answer
// no question and choose nothing at the menu.
TEST_F(GameTest, KeysTypedDuringAVerdictAnswerNothing) {
  // "aaaa" is queued while question 1's right line stands, and "xx1" while the score stands.
  // Neither may answer a question or choose at the menu.
  caller_->TypeAheadWhenShown("Terrific! ", "aaaa");  // the first question's right line
  caller_->TypeAheadWhenShown("You answered", "xx1");
  TypeRemote("3" + std::string(7, 'd') + "q");
  EXPECT_TRUE(EndsTheProgram(MainMenu));
  // Nine keys are taken: "3", seven 'd' and "q". The type-ahead keys are never counted, and seven
  // 'd' against set 3 gives 4 of 7.
  EXPECT_EQ(KeysTaken(), 9u);
  EXPECT_NE(Sent().find("Wonderful! "), std::string::npos)
      << "the second question took its own answer";
  const std::size_t cleared = Sent().find("\x1b[2J", Sent().find("You answered"));
  const std::string expected = "You answered 4 of 7 correctly.";
  EXPECT_EQ(CallerScreenAfter(cleared)->Text(12, CentredColumn(expected), 30), expected);
  EXPECT_EQ(Sent().find("Invalid selection"), std::string::npos);
  EXPECT_EQ(Count("Take a "), 7u);
}

}  // namespace
}  // namespace lagoon::testing
