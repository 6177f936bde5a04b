// The questions shipped in QUESTIONS.TXT: today's three sets, as the game has always asked them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gatepost/display.h>

#include "game/question_file.h"
#include "game/question_sets.h"

namespace lagoon {
namespace {

using gatepost::PlainForm;

// The seven highlight markers; in Highlights the marker at index i gives colour 9 + i, so '~'
// gives 9 and '}' gives 15.
constexpr std::string_view kMarkers = "~`@^|{}";

// The colours of a text's highlights, in the order Display colours them.
std::string Highlights(std::string text) {
  // Repeatedly takes the first marker that has a matching copy later in the text, records its
  // colour and removes both copies; a marker with no pair is passed over. For example, "~a~ {b{"
  // gives "9,14", and a text with no pair gives "-".
  std::string colours;
  for (;;) {
    std::size_t open = std::string::npos;
    std::size_t close = std::string::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (kMarkers.find(text[i]) == std::string_view::npos) continue;
      // If there is no later copy of the same marker, this one is a stray and the scan goes on to
      // the next character.
      close = text.find(text[i], i + 1);
      if (close != std::string::npos) {
        open = i;
        break;
      }
    }
    if (open == std::string::npos) return colours.empty() ? "-" : colours;
    if (!colours.empty()) colours += ",";
    colours += std::to_string(9 + kMarkers.find(text[open]));
    // The closing copy is erased first, so the index of the opening copy still points at it.
    text.erase(close, 1);
    text.erase(open, 1);
  }
}

// A row of the table: the answer letter, which option prefix style the options use, the columns,
// how many wrong lines there are, and the highlight colours written the way Highlights gives them.
struct Expected {
  char answer;
  bool firstStyle;
  int optionColumn;
  const char* prompt;
  int promptColumn;
  int rightColumn;  // 0: centred
  std::size_t wrongLines;
  // For example, "14;11;12/14/-" means the question's highlight is 14, the right line's is 11, and
  // the three wrong lines have 12, 14 and none.
  const char* highlights;  // question; right line; wrong lines joined by "/"
};

// Set 1 questions 1..8, set 2 questions 1..9, set 3 questions 1..7.
const Expected kExpected[] = {
    {'D', true, 33, "Take a Guess! ", 33, 0, 1, "11;10;12,14"},
    {'A', true, 33, "Take a Guess! ", 33, 0, 1, "14;12;12"},
    {'C', true, 30, "Take a Guess! ", 30, 25, 1, "12;14;12"},
    {'A', false, 30, "Take a guess! ", 30, 0, 1, "14;10;12,13"},
    {'D', false, 30, "Take a guess! ", 30, 30, 3, "14;11;12/14/-"},
    {'D', false, 30, "Take a guess! ", 30, 0, 1, "10;14;12,13"},
    {'B', false, 30, "Take a guess! ", 30, 0, 1, "12,14;11;12"},
    {'D', false, 30, "Take a guess! ", 30, 0, 1, "11;10;12,14"},
    {'D', false, 30, "Take a guess! ", 30, 0, 1, "11;11;12,13"},
    {'C', false, 30, "Take a guess! ", 30, 0, 1, "10;10;12,14"},
    {'D', false, 30, "Take a guess! ", 30, 0, 1, "10;10;12,13"},
    {'D', false, 30, "Take a guess! ", 30, 0, 1, "11,10;10;12,13"},
    {'A', false, 30, "Take a guess! ", 30, 0, 1, "11,9;10;12,13"},
    {'C', false, 30, "Take a guess! ", 30, 0, 1, "11,10;14;12,11"},
    {'C', false, 30, "Take a guess! ", 30, 0, 1, "14;14;12,11"},
    {'C', false, 30, "Take a guess! ", 30, 0, 1, "9;10;12,13"},
    {'A', false, 30, "Take a guess! ", 30, 0, 1, "10;10;12,14"},
    {'D', false, 34, "Take a guess! ", 31, 0, 1, "9;11;12,13"},
    {'D', false, 34, "Take a guess! ", 31, 0, 1, "9;10;12,13"},
    {'C', false, 34, "Take a guess! ", 31, 0, 1, "13;10;12,14,11"},
    {'B', false, 34, "Take a guess! ", 31, 0, 1, "14;12;12,14"},
    {'D', false, 34, "Take a guess! ", 31, 0, 1, "9;10;12,11"},
    {'B', false, 34, "Take a guess! ", 31, 0, 1, "12;14;12,13"},
    {'D', false, 34, "Take a guess! ", 31, 0, 1, "13;10;12,11"},
};

// Reads the installed file as raw bytes, so the comparison with the built-in copy is byte for
// byte.
std::string ShippedFile() {
  std::ifstream in(std::string(LAGOON_SCREENS_DIR) + "/QUESTIONS.TXT", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Parsed once and kept for the whole run, so the pointers handed out by AllQuestions stay valid.
const std::vector<QuestionSet>& ShippedSets() {
  static const std::vector<QuestionSet> kSets = ParseQuestionFile(ShippedFile());
  return kSets;
}

// Questions in file order, set 1 first, so index n lines up with kExpected[n].
std::vector<const Question*> AllQuestions() {
  std::vector<const Question*> all;
  for (const QuestionSet& set : ShippedSets()) {
    for (const Question& question : set.Questions)
      all.push_back(&question);
  }
  return all;
}

// A line that is not centred starts at its own Column; a centred one starts where CentredColumn in
// the game flow tests would put it.
int StartColumn(const FeedbackLine& line) {
  const int pad = 80 - static_cast<int>(PlainForm(line.Text).size());
  if (!line.Centred) return line.Column;
  return pad > 1 ? pad / 2 : 1;
}

// Last column covered, inclusive: a centred 20-letter line covers columns 30 to 49.
int EndColumn(const FeedbackLine& line) {
  return StartColumn(line) + static_cast<int>(PlainForm(line.Text).size()) - 1;
}

// The questions compiled into the game must be the very bytes of the installed file.
TEST(QuestionData, TheBuiltInQuestionsAreTheShippedFile) {
  EXPECT_EQ(ShippedQuestionFile(), ShippedFile());
  EXPECT_EQ(BuiltInQuestionSets().size(), 3u);
}

TEST(QuestionData, ThreeSetsOfEightNineAndSevenWithTheirScreenFiles) {
  const auto& sets = ShippedSets();
  ASSERT_EQ(sets.size(), 3u);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"ONE.DAT", 8}, {"TWO.DAT", 9}, {"THREE.DAT", 7}};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i].Number, static_cast<int>(i + 1));
    EXPECT_EQ(sets[i].ScreenFile, expected[i].first);
    EXPECT_EQ(sets[i].Questions.size(), expected[i].second);
  }
}

// Each option must start with the prefix of its style (rfind at 0 tests for a prefix); the right
// line is on row 16, and the wrong lines fill rows 16, 17 and onward.
TEST(QuestionData, LayoutAnswersAndHighlightsFollowTheTable) {
  const auto all = AllQuestions();
  ASSERT_EQ(all.size(), std::size(kExpected));
  static constexpr const char* kFirst[] = {"(~A~) ", "({B{) ", "(@C@) ", "(|D|) "};
  static constexpr const char* kSecond[] = {"(^A^) ", "(`B`) ", "(@C@) ", "({D{) "};
  for (std::size_t n = 0; n < all.size(); ++n) {
    const Question& q = *all[n];
    const Expected& e = kExpected[n];
    SCOPED_TRACE("question " + std::to_string(n + 1) + ": " + q.Text);
    EXPECT_EQ(q.Answer, e.answer);
    EXPECT_EQ(q.OptionColumn, e.optionColumn);
    EXPECT_EQ(q.Prompt, e.prompt);
    EXPECT_EQ(q.PromptColumn, e.promptColumn);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(q.Options[i].rfind(e.firstStyle ? kFirst[i] : kSecond[i], 0), 0u) << q.Options[i];
    }
    EXPECT_EQ(q.Right.Row, 16);
    EXPECT_EQ(q.Right.Colour, 15);
    EXPECT_EQ(q.Right.Centred, e.rightColumn == 0);
    if (e.rightColumn != 0) {
      EXPECT_EQ(q.Right.Column, e.rightColumn);
    }
    ASSERT_EQ(q.Wrong.size(), e.wrongLines);
    std::string highlights = Highlights(q.Text) + ";" + Highlights(q.Right.Text) + ";";
    for (std::size_t i = 0; i < q.Wrong.size(); ++i) {
      const FeedbackLine& wrong = q.Wrong[i];
      EXPECT_EQ(wrong.Row, 16 + static_cast<int>(i));
      EXPECT_TRUE(wrong.Centred);
      // Only the first question's wrong lines are colour 12; all the others are 15.
      EXPECT_EQ(wrong.Colour, n == 0 ? 12 : 15);
      highlights += (i > 0 ? "/" : "") + Highlights(wrong.Text);
    }
    EXPECT_EQ(highlights, e.highlights);
    // Questions 2 and 3 open their first wrong line without the exclamation mark.
    const char* opening = n == 1 || n == 2 ? "^Wrong^, " : "^Wrong^!, ";
    EXPECT_EQ(q.Wrong.front().Text.rfind(opening, 0), 0u) << q.Wrong.front().Text;
  }
}

// Any marker left after PlainForm is a stray with no partner; every byte must be printable ASCII,
// and every text must end by column 80.
TEST(QuestionData, EveryTextFitsOneLineWithoutStrayMarkers) {
  for (const Question* q : AllQuestions()) {
    SCOPED_TRACE(q->Text);
    std::vector<std::string> texts = {q->Text, q->Right.Text};
    for (const FeedbackLine& wrong : q->Wrong)
      texts.push_back(wrong.Text);
    for (const std::string& option : q->Options)
      texts.push_back(option);
    for (const std::string& text : texts) {
      EXPECT_EQ(PlainForm(text).find_first_of(kMarkers), std::string::npos) << text;
      for (char c : text)
        EXPECT_TRUE(c >= 32 && c < 127) << text;
    }
    EXPECT_LT(PlainForm(q->Text).size(), 81u);
    for (const std::string& option : q->Options) {
      EXPECT_LE(q->OptionColumn + static_cast<int>(PlainForm(option).size()) - 1, 80) << option;
    }
    EXPECT_EQ(q->Prompt.size(), 14u);
    EXPECT_LE(EndColumn(q->Right), 80);
    for (const FeedbackLine& wrong : q->Wrong)
      EXPECT_LT(PlainForm(wrong.Text).size(), 81u);
  }
}

// A feedback line is written over the prompt without clearing it: it has to hide the prompt
// and the cell where the answer was echoed.
TEST(QuestionData, FeedbackOnThePromptRowCoversThePromptAndTheAnswer) {
  for (const Question* q : AllQuestions()) {
    SCOPED_TRACE(q->Text);
    // promptEnd is the cell just past the prompt, where the answer is echoed: a 14-letter prompt
    // at column 30 gives 44, so the feedback must cover columns 30 to 44.
    const int promptEnd = q->PromptColumn + static_cast<int>(q->Prompt.size());
    for (const FeedbackLine* line : {&q->Right, &q->Wrong.front()}) {
      EXPECT_LE(StartColumn(*line), q->PromptColumn) << line->Text;
      EXPECT_GE(EndColumn(*line), promptEnd) << line->Text;
    }
  }
}

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// An option's wording without its "(X) " and a leading article, in lower case.
std::string Wording(const std::string& option) {
  std::string wording = Lower(PlainForm(option).substr(4));
  for (const char* article : {"the ", "a "}) {
    if (wording.rfind(article, 0) == 0) return wording.substr(std::string(article).size());
  }
  return wording;
}

// Counts a match only when the letters on both sides are not alphabetic, so "reef" is not found
// inside "reefs", but it is found in "a reef, not".
bool NamesAsWords(const std::string& text, const std::string& words) {
  for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
    const std::size_t end = at + words.size();
    const bool wordStart = at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]));
    const bool wordEnd = end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]));
    if (wordStart && wordEnd) return true;
  }
  return false;
}

// The wrong lines give the correct answer: they name the marked option, and no other one,
// so the marked letter and the explanation cannot disagree.
TEST(QuestionData, TheWrongLinesNameTheMarkedOptionAndNoOther) {
  for (const Question* q : AllQuestions()) {
    SCOPED_TRACE(q->Text);
    std::string wrong;
    for (const FeedbackLine& line : q->Wrong)
      wrong += Lower(PlainForm(line.Text)) + " ";
    for (std::size_t i = 0; i < q->Options.size(); ++i) {
      // Option i is marked when its letter, counted from 'A', equals the answer.
      const bool marked = static_cast<char>('A' + i) == q->Answer;
      EXPECT_EQ(NamesAsWords(wrong, Wording(q->Options[i])), marked)
          << "option " << Wording(q->Options[i]) << " in: " << wrong;
    }
  }
}

// The shipped lines name the answer by its words, never by its letter: a sysop may shuffle the
// choices of every set, and the sets stay as they are otherwise.
TEST(QuestionData, EverySetMayShuffleItsChoices) {
  // Adds ", ask 5, shuffled choices" to each set's header line and parses the result; the
  // questions themselves are left as they are.
  std::string file = ShippedFile();
  for (const std::string line :
       {"\nSet 1: ONE.DAT\n", "\nSet 2: TWO.DAT\n", "\nSet 3: THREE.DAT\n"}) {
    const std::size_t at = file.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    // at + line.size() - 1 is the header's newline, so the options are placed at the end of that
    // line.
    file.insert(at + line.size() - 1, ", ask 5, shuffled choices");
  }
  std::vector<QuestionSet> sets;
  try {
    sets = ParseQuestionFile(file);
  } catch (const QuestionFileFault& fault) {
    // A parse fault fails the test and names the line and the reason.
    FAIL() << "line " << fault.Line << ": " << fault.What;
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_TRUE(sets[i].ShuffledChoices);
    EXPECT_EQ(sets[i].Ask, 5);
    // Asking 5 keeps every question of the set in the parsed result.
    EXPECT_EQ(sets[i].Questions.size(), ShippedSets()[i].Questions.size());
  }
}

}  // namespace
}  // namespace lagoon
