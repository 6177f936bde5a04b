// QUESTIONS.TXT as a sysop writes it: the format's settings and defaults, every kind of wrong
// line named with its line, and the file read once at the start of a call.
#include "game/question_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>

#include <gatepost/display.h>
#include <gatepost/door_record.h>

#include "game/load_questions.h"
#include "game/question_draw.h"
#include "game/question_sets.h"
#include "tests/game/game_fixture.h"

namespace lagoon::testing {
namespace {

using gatepost::Door;
using gatepost::PlainForm;

// Nine lines a set: "Set", "Question", A to D, "Answer", "Right", "Wrong".
std::string SetText(int number, const std::string& screen) {
  // Each set has one question whose answer is A and whose wrong line reads "No, water.". Several
  // tests search for those texts.
  const std::string n = std::to_string(number);
  return "Set " + n + ": " + screen + "\nQuestion: Question " + n +
         "?\nA: Water\nB: Sand\nC: Rock\nD: Air\nAnswer: A\nRight: Yes!\nWrong: No, water.\n";
}

// Line 1 a note, set 1 on lines 2 to 10, set 2 on 11 to 19, set 3 on 20 to 28.
std::string SmallFile() {
  return "; three sets of one question\n" + SetText(1, "ONE.DAT") + SetText(2, "TWO.DAT") +
         SetText(3, "THREE.DAT");
}

// The small file with the first `from` (after `after`) replaced.
std::string Changed(const std::string& from, const std::string& to, std::size_t after = 0) {
  std::string text = SmallFile();
  // The after argument lets a change skip to a later set. For example, passing the offset of "Set
  // 2" changes set 2's "Answer: A" rather than set 1's.
  const std::size_t at = text.find(from, after);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

std::string RepeatedQuestion(int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += "Question: Q?\nA: a\nB: b\nC: c\nD: d\nAnswer: b\nRight: Yes\nWrong: No\n";
  return text;
}

// Entry names are matched in any case, and lines may end in CRLF. Indented notes and blank lines
// are skipped, and sets may come in any order. Everything after the 0x1a end mark is ignored,
// including garbage.
TEST(QuestionFile, SettingsDefaultsNotesAndLineEndsAsTheHeaderTellsThem) {
  const std::string file =
      "; a note\r\n"
      "  ; an indented note\r\n"
      "\r\n"
      "SET 2: TWO.DAT\r\n"
      "question:   Which ~sea~ is saltiest?  \r\n"
      "letters: ~{@|\r\n"
      "a: The Dead Sea\r\n"
      "B: The Red Sea\r\n"
      "C: The Baltic\r\n"
      "D: The Black Sea\r\n"
      "Answer: a\r\n"
      "Option column: 33\r\n"
      "Prompt: Your guess?\r\n"
      "Prompt column: 31\r\n"
      "Right (column 25): Yes: the @Dead Sea@!\r\n"
      "Wrong (colour 12): ^Wrong^!, it is the Dead Sea.\r\n"
      "Wrong (row 19, color 14, column 3): It lies 430 m below the sea.\r\n" +
      SetText(1, "ONE.DAT") + SetText(3, "THREE.DAT") + "\x1a" + "garbage after the end mark";
  std::vector<QuestionSet> sets;
  // Catching the fault turns a parse failure into a message that names the line and the reason, so
  // the test does not end with a bare exception.
  try {
    sets = ParseQuestionFile(file);
  } catch (const QuestionFileFault& fault) {
    FAIL() << "line " << fault.Line << ": " << fault.What;
  }
  // The sets come back ordered by number: set 2 was written first but is at index 1.
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].ScreenFile, "ONE.DAT");
  EXPECT_EQ(sets[1].Number, 2);
  ASSERT_EQ(sets[1].Questions.size(), 1u);
  const Question& q = sets[1].Questions[0];
  // Surrounding spaces are trimmed from the value, while the markers stay in the text.
  EXPECT_EQ(q.Text, "Which ~sea~ is saltiest?");
  // "Letters:" gives the markers of A to D in order, so "~{@|" puts ~ around A and | around D.
  EXPECT_EQ(q.Options[0], "(~A~) The Dead Sea");
  EXPECT_EQ(q.Options[3], "(|D|) The Black Sea");
  // A lowercase answer is stored as the capital letter.
  EXPECT_EQ(q.Answer, 'A');
  EXPECT_EQ(q.OptionColumn, 33);
  // The prompt gets a space appended after its text.
  EXPECT_EQ(q.Prompt, "Your guess? ");
  EXPECT_EQ(q.PromptColumn, 31);
  EXPECT_EQ(q.Right.Text, "Yes: the @Dead Sea@!");
  // Giving a column turns centring off. The row, which was not given, keeps the default of 16.
  EXPECT_FALSE(q.Right.Centred);
  EXPECT_EQ(q.Right.Column, 25);
  EXPECT_EQ(q.Right.Row, 16);
  ASSERT_EQ(q.Wrong.size(), 2u);
  EXPECT_EQ(q.Wrong[0].Colour, 12);
  EXPECT_EQ(q.Wrong[0].Row, 16);
  // Setting only a colour leaves the line centred.
  EXPECT_TRUE(q.Wrong[0].Centred);
  EXPECT_EQ(q.Wrong[1].Row, 19);
  EXPECT_EQ(q.Wrong[1].Colour, 14);
  EXPECT_EQ(q.Wrong[1].Column, 3);
  // Without the optional lines: the second letter style, column 30, "Take a guess! ", white.
  const Question& plain = sets[2].Questions[0];
  EXPECT_EQ(plain.Options[1], "(`B`) Sand");
  EXPECT_EQ(plain.OptionColumn, 30);
  EXPECT_EQ(plain.Prompt, "Take a guess! ");
  EXPECT_EQ(plain.PromptColumn, 30);
  EXPECT_TRUE(plain.Right.Centred);
  EXPECT_EQ(plain.Right.Colour, 15);
  EXPECT_EQ(plain.Wrong[0].Row, 16);
}

TEST(QuestionFile, ASetHoldsOneToTwentyQuestions) {
  std::string file = SmallFile();
  const std::string one = SetText(2, "TWO.DAT");
  // Twenty questions is the most a set holds without "ask" on its "Set" line.
  file.replace(file.find(one), one.size(), "Set 2: TWO.DAT\n" + RepeatedQuestion(20));
  const auto sets = ParseQuestionFile(file);
  EXPECT_EQ(sets[0].Questions.size(), 1u);
  EXPECT_EQ(sets[1].Questions.size(), 20u);
}

struct Broken {
  const char* name;
  std::string file;
  // This is the 1-based line the fault must name.
  int line;
  std::string what;
};

// gtest prints only the case name instead of the whole file text.
void PrintTo(const Broken& broken, std::ostream* out) {
  *out << broken.name;
}

class BrokenFileTest : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenFileTest, IsNamedWithItsLine) {
  try {
    ParseQuestionFile(GetParam().file);
    // A file that parses without a fault fails the case.
    ADD_FAILURE() << "the file was taken";
  } catch (const QuestionFileFault& fault) {
    EXPECT_EQ(fault.Line, GetParam().line);
    EXPECT_EQ(fault.What, GetParam().what);
  }
}

const std::string kTwentyOne = "Set 1: ONE.DAT\n" + RepeatedQuestion(21);

// Line numbers follow SmallFile. Set 1's "Answer" line is 8, "Right" is 9, "Wrong" is 10, and set
// 3 starts on 20. A missing line is reported at its question's line, 3, and a missing set at the
// file's last line, 19. Widths leave out markers: "(A) Water" is 9 columns, so column 75 ends in
// 83, and "Take a guess! " is 14 columns, so column 70 ends in 83. An entry that adds a line, such
// as "Hint:", is reported on the added line, 9.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    ::testing::Values(
        Broken{"empty", "", 1, "set 1 is missing"},
        Broken{"no colon", Changed("Answer: A", "Answer A"), 8,
               "a line is a name, a colon and a value, as in \"Answer: D\""},
        Broken{"unknown entry", Changed("Answer: A", "Answer: A\nHint: wet"), 9,
               "\"Hint:\" is not a line of a question file"},
        Broken{"answer not A to D", Changed("Answer: A", "Answer: E"), 8,
               "the answer is one letter: A, B, C or D"},
        Broken{"a choice missing", Changed("C: Rock\n", ""), 3, "the question has no \"C:\" line"},
        Broken{"no answer", Changed("Answer: A\n", ""), 3, "the question has no \"Answer:\" line"},
        Broken{"no wrong line", Changed("Wrong: No, water.\n", ""), 3,
               "the question has no \"Wrong:\" line"},
        Broken{"a second answer", Changed("Answer: A", "Answer: A\nanswer: B"), 9,
               "a second \"answer:\" line for this question"},
        Broken{"four wrong lines",
               Changed("Wrong: No, water.", "Wrong: 1\nWrong: 2\nWrong: 3\nWrong: 4"), 13,
               "a fourth \"Wrong:\" line; a question has one to three"},
        Broken{"a question before any set", "Question: Why?\n" + SmallFile(), 1,
               "a question comes after a \"Set\" line"},
        Broken{"an entry before its question", Changed("Set 1: ONE.DAT", "Set 1: ONE.DAT\nA: x"), 3,
               "\"A:\" belongs to a question: a \"Question:\" line comes first"},
        Broken{"a fourth set", Changed("Set 3: THREE.DAT", "Set 4: FOUR.DAT"), 20,
               "the set is a number from 1 to 3"},
        Broken{"a set twice", Changed("Set 3: THREE.DAT", "Set 2: THREE.DAT"), 20,
               "set 2 is given twice"},
        Broken{"a set missing", Changed(SetText(3, "THREE.DAT"), ""), 19, "set 3 is missing"},
        Broken{"a set without questions", Changed(SetText(3, "THREE.DAT"), "Set 3: THREE.DAT\n"),
               20, "set 3 has no questions"},
        Broken{"twenty-one questions", Changed(SetText(1, "ONE.DAT"), kTwentyOne), 163,
               "set 1 has more than 20 questions; to hold up to 200 it says on its \"Set\" line "
               "how many a call asks, as in \"ask 8\""},
        Broken{"a screen file in a folder", Changed("ONE.DAT", "../ONE.DAT"), 2,
               "the screen file is named without a folder"},
        Broken{"settings on an answer", Changed("Answer: A", "Answer (row 3): A"), 8,
               "only \"Right:\" and \"Wrong:\" lines take settings in brackets"},
        Broken{"an unknown setting", Changed("Right: Yes!", "Right (size 3): Yes!"), 9,
               "\"size 3\" is not a setting: a line takes a row, a column and a colour"},
        Broken{"row 24", Changed("Right: Yes!", "Right (row 24): Yes!"), 9,
               "the row is a number from 1 to 23"},
        Broken{"colour 16", Changed("Wrong: No", "Wrong (colour 16): No"), 10,
               "the colour is a number from 0 to 15"},
        Broken{"a bracket left open", Changed("Right: Yes!", "Right (row 3: Yes!"), 9,
               "settings in brackets end with \")\" right before the colon"},
        Broken{"a centred line too wide",
               Changed("Wrong: No, water.", "Wrong: " + std::string(81, 'w')), 10,
               "the line is 81 columns wide; the screen has 80"},
        Broken{"a line past column 80", Changed("Right: Yes!", "Right (column 78): Yes!!"), 9,
               "the line would end in column 82, past column 80"},
        Broken{"a choice past column 80", Changed("Answer: A", "Answer: A\nOption column: 75"), 4,
               "choice A would end in column 83, past column 80"},
        Broken{"a prompt past column 80", Changed("Answer: A", "Answer: A\nPrompt column: 70"), 9,
               "the prompt would end in column 83, past column 80"},
        Broken{"a column that is no number", Changed("Answer: A", "Answer: A\nOption column: x"), 9,
               "the column is a number from 1 to 80"},
        Broken{"a tab", Changed("Right: Yes!", "Right: Yes\t!"), 9,
               "a control character (byte 9) in the line"},
        Broken{"letters that are no markers", Changed("Answer: A", "Answer: A\nLetters: abcd"), 9,
               "\"Letters:\" takes four markers out of ~ ` @ ^ | { }"},
        Broken{"a question without text", Changed("Question: Question 1?", "Question:"), 3,
               "the question has no text"},
        Broken{"ask 0", Changed("ONE.DAT", "ONE.DAT, ask 0"), 2,
               "the number of questions asked is a number from 1 to 20"},
        Broken{"ask 21", Changed("ONE.DAT", "ONE.DAT, shuffled, ask 21"), 2,
               "the number of questions asked is a number from 1 to 20"},
        Broken{"asking more than the set holds", Changed("ONE.DAT", "ONE.DAT, ask 2"), 2,
               "set 1 asks 2 questions but holds 1"},
        Broken{"an unknown word on a set line", Changed("ONE.DAT", "ONE.DAT, random"), 2,
               "\"random\" is not a word of a \"Set\" line: it takes \"ask\" and a number, "
               "\"shuffled\" and \"shuffled choices\""},
        Broken{"a pool of 201",
               Changed(SetText(1, "ONE.DAT"), "Set 1: ONE.DAT, ask 8\n" + RepeatedQuestion(201)),
               1603, "set 1 has more than 200 questions"},
        Broken{"a time under 10 seconds", "Time: 9\n" + SmallFile(), 1,
               "the time, in seconds, is a number from 10 to 600"},
        Broken{"a time over 600 seconds", Changed("ONE.DAT", "ONE.DAT\nTime: 601"), 3,
               "the time, in seconds, is a number from 10 to 600"},
        Broken{"a set's time after a question", Changed("Answer: A", "Answer: A\nTime: 60"), 9,
               "a set's \"Time:\" line comes before its first question"},
        Broken{"a set's time twice", Changed("TWO.DAT", "TWO.DAT\nTime: 60\ntime: 70"), 13,
               "a second \"Time:\" line for set 2"},
        Broken{"the file's time twice", "Time: 60\n\nTime: 70\n" + SmallFile(), 3,
               "a second \"Time:\" line before the sets"},
        Broken{"settings on a time", "Time (row 2): 60\n" + SmallFile(), 1,
               "a \"Time:\" line takes no settings in brackets"}));

struct Naming {
  std::string right;  // set 1's "Right:" line, line 9
  std::string wrong;  // its "Wrong:" line, line 10
  // Zero here means the file is accepted.
  int line;           // 0: taken
  // This is the letter the refusal quotes. It is the first one named alone, as with B in "B, C and
  // ~D~".
  char letter;
};

// Where the choices move, a line can follow them only where it names a letter as the choices
// show it, "(A)"; a letter standing alone is refused with its line. Where they stay, any goes.
TEST(QuestionFile, ALetterNamedAloneWhereTheChoicesMoveIsRefused) {
  const Naming cases[] = {
      {"Yes!", "No, the answer is A.", 10, 'A'},
      {"Yes, D was a trap!", "No.", 9, 'D'},
      {"Yes!", "No: B, C and ~D~ are dry.", 10, 'B'},
      {"A fine answer: (A)!", "No, it was (^A^), water; a sea of it.", 0, 0},
      {"Yes!", "No. Dry: ({B{), (C) and (D).", 0, 0},
  };
  for (const Naming& c : cases) {
    std::string file = SmallFile();
    // The counts are the lengths of the replaced texts: "Right: Yes!" has 11 characters and
    // "Wrong: No, water." has 17.
    file.replace(file.find("Right: Yes!"), 11, "Right: " + c.right);
    file.replace(file.find("Wrong: No, water."), 17, "Wrong: " + c.wrong);
    // Without shuffled choices, the same lines must be accepted.
    EXPECT_NO_THROW(ParseQuestionFile(file)) << "the choices stay: " << c.wrong;
    // Adding "shuffled choices" to set 1 is what makes a letter standing alone a fault.
    file.replace(file.find("ONE.DAT"), 7, "ONE.DAT, shuffled choices");
    const std::string letter(1, c.letter);
    try {
      ParseQuestionFile(file);
      // When the parse succeeds, only a case that expects acceptance passes.
      EXPECT_EQ(c.line, 0) << c.right << " / " << c.wrong;
    } catch (const QuestionFileFault& fault) {
      EXPECT_EQ(fault.Line, c.line) << fault.What;
      EXPECT_EQ(fault.What, "\"" + letter +
                                "\" names a choice, but set 1 shuffles its choices: write \"(" +
                                letter + ")\" to follow the move, or name the answer by its words");
    }
  }
}

// "Time:" before the sets is every set's, one in a set is that set's; without them 165.
TEST(QuestionFile, TimeLinesSetTheSecondsOfTheFileAndOfASet) {
  // The file's "Time: 60" applies to sets 1 and 3, and set 2's own "Time: 600" overrides it for
  // that set.
  const std::string file = "; note\nTime: 60\n" + Changed("TWO.DAT", "TWO.DAT, ask 1\nTime: 600");
  const auto sets = ParseQuestionFile(file);
  EXPECT_EQ(sets[0].AnswerSeconds, 60);
  EXPECT_EQ(sets[1].AnswerSeconds, 600);
  EXPECT_EQ(sets[1].Ask, 1);
  EXPECT_EQ(sets[2].AnswerSeconds, 60);
  EXPECT_EQ(ParseQuestionFile(SmallFile())[2].AnswerSeconds, 165);
  // Set words are read in any case, with extra spaces and commas ignored. "shuffled choices" turns
  // on both the question order and the choice shuffling.
  const auto shuffled = ParseQuestionFile(Changed("THREE.DAT", "THREE.DAT ,Shuffled  Choices,"));
  EXPECT_EQ(shuffled[2].ScreenFile, "THREE.DAT");
  EXPECT_TRUE(shuffled[2].Shuffled);
  EXPECT_TRUE(shuffled[2].ShuffledChoices);
  EXPECT_FALSE(shuffled[1].Shuffled);
}

struct Paced {
  // This is the whole QUESTIONS.TXT text for one case.
  std::string file;
  int set;
  int seconds;
};

// A question no key answers times out after the set's seconds, and the set goes on.
TEST_F(GameTest, AQuestionWaitsTheSecondsItsSetSays) {
  const Paced cases[] = {
      {"Time: 60\n" + SmallFile(), 1, 60},
      {Changed("TWO.DAT", "TWO.DAT\nTime: 10"), 2, 10},
      {SmallFile(), 3, 165},
  };
  for (const Paced& c : cases) {
    // Both records are cleared so that Sent and SentAt see only this case's output.
    caller_->sent.clear();
    caller_->writeTimes.clear();
    WriteFile("QUESTIONS.TXT", c.file);
    LoadQuestions();
    PlayQuestionSet(c.set);
    // No key is typed, so the wrong line's text can only appear after the timeout.
    const std::size_t asked = Sent().find("Take a guess!");
    const std::size_t wrong = Sent().find("No, water.");
    ASSERT_NE(wrong, std::string::npos) << c.set;
    // The gap is measured from the prompt to the wrong line. It may run up to one second over the
    // set's seconds.
    const std::int32_t waited = SentAt(wrong) - SentAt(asked);
    EXPECT_GE(waited, c.seconds) << c.set;
    EXPECT_LE(waited, c.seconds + 1) << c.set;
    // The set reaches its score after the timeout.
    EXPECT_NE(Sent().find("You answered"), std::string::npos);
  }
}

// A pool of twenty asking eight: eight questions, and the score out of eight.
TEST_F(GameTest, ASetAsksAsManyAsItsLineSays) {
  WriteFile("QUESTIONS.TXT", Changed(SetText(1, "ONE.DAT"),
                                     "Set 1: ONE.DAT, ask 8, shuffled\n" + RepeatedQuestion(20)));
  LoadQuestions();
  SeedQuestionDraw(5);
  // Every question from RepeatedQuestion has b as its answer, so eight b's score 8 of 8.
  TypeRemote(std::string(8, 'b'));
  PlayQuestionSet(1);
  EXPECT_EQ(Count("Take a guess!"), 8u);
  EXPECT_TRUE(CallerScreenBeforeLastClear()->Contains("You answered 8 of 8 correctly."));
  // No key is left over, so exactly eight questions took a key each.
  EXPECT_TRUE(caller_->incoming.empty());
}

TEST_F(GameTest, WithoutAQuestionFileTheBuiltInQuestionsAreAsked) {
  // The loaded sets are emptied first, so only LoadQuestions can fill them.
  UseQuestionSets({});
  // The test requires a QUESTIONS.TXT to exist here, and removes it.
  ASSERT_EQ(std::remove("QUESTIONS.TXT"), 0);
  LoadQuestions();
  ASSERT_EQ(QuestionSets().size(), 3u);
  EXPECT_EQ(QuestionSets()[2].Questions[6].Text, BuiltInQuestionSets()[2].Questions[6].Text);
  // A missing file is not an error and writes nothing to the log.
  EXPECT_EQ(ReadFile("GATEPOST.ERR"), "");
}

TEST_F(GameTest, AnEditedQuestionIsAskedAndTheSetIsAsLongAsTheFileSays) {
  WriteFile("QUESTIONS.TXT",
            Changed("Question: Question 1?", "Question: Which ^ocean^ is biggest?"));
  LoadQuestions();
  TypeRemote("a");
  PlayQuestionSet(1);
  ASSERT_EQ(KeysTaken(), 1u);
  auto asked = CallerScreenAtKey(0);
  // The caret markers around "ocean" are not shown to the caller as text.
  EXPECT_TRUE(asked->Contains("Which ocean is biggest?")) << asked->Dump();
  EXPECT_TRUE(asked->Contains("(A) Water"));
  EXPECT_NE(Sent().find("You answered"), std::string::npos);
  // The score counts the file's single question, not the built-in set's length.
  EXPECT_TRUE(CallerScreenBeforeLastClear()->Contains("You answered 1 of 1 correctly."));
}

// The questions are those of the file at the start of the call, for every set played: a file
// the sysop edits or breaks meanwhile is read by the next call.
TEST_F(GameTest, EverySetAsksTheQuestionsTheFileHadAtTheStart) {
  WriteFile("QUESTIONS.TXT",
            Changed("Question: Question 1?", "Question: Which ^ocean^ is biggest?"));
  LoadQuestions();
  for (const char* now : {"Question: Which ^river^ is longest?", "Question broken"}) {
    // The file is rewritten, and in the second pass broken, after loading. Each play must still
    // ask the loaded question.
    WriteFile("QUESTIONS.TXT", Changed("Question: Question 1?", now));
    const std::size_t before = KeysTaken();
    TypeRemote("a");
    PlayQuestionSet(1);
    // One key per play shows that the set still has the single question loaded at the start.
    ASSERT_EQ(KeysTaken(), before + 1) << now;
    auto asked = CallerScreenAtKey(before);
    EXPECT_TRUE(asked->Contains("Which ocean is biggest?")) << now << asked->Dump();
    EXPECT_TRUE(CallerScreenBeforeLastClear()->Contains("You answered 1 of 1 correctly.")) << now;
  }
  // The broken file is never read during the call, so no error is logged.
  EXPECT_EQ(ReadFile("GATEPOST.ERR"), "");
}

// The shipped file, as most boards keep it, and a copy of it with its last question changed:
// each call asks what the file held at its start, whatever the file holds later.
TEST_F(GameTest, TheShippedFileAndAChangedCopyAreAskedAsTheyStoodAtTheStart) {
  const std::string shipped(ShippedQuestionFile());
  const std::size_t last = shipped.rfind("Question: ");
  ASSERT_NE(last, std::string::npos);
  std::string changed = shipped;
  // Only the text of the last "Question:" line is replaced, up to its line end.
  changed.replace(last, shipped.find('\n', last) - last, "Question: Which ^reef^ is longest?");
  const std::string builtInLast = BuiltInQuestionSets().back().Questions.back().Text;
  struct Case {
    const std::string& file;
    std::string lastQuestion;
  };
  for (const Case& c : {Case{shipped, builtInLast}, Case{changed, "Which ^reef^ is longest?"}}) {
    WriteFile("QUESTIONS.TXT", c.file);
    LoadQuestions();
    // Breaking the file after loading shows that the loaded sets are kept for the rest of the
    // call.
    WriteFile("QUESTIONS.TXT", "Question broken");
    ASSERT_EQ(QuestionSets().size(), 3u);
    EXPECT_EQ(QuestionSets().back().Questions.back().Text, c.lastQuestion);
    // The first question matches the built-ins in both cases, so the shipped file holds them and
    // the copy changes only its last question.
    EXPECT_EQ(QuestionSets().front().Questions.front().Text,
              BuiltInQuestionSets().front().Questions.front().Text);
  }
  // This check makes sure the changed case differs from the shipped one.
  EXPECT_NE(builtInLast, "Which ^reef^ is longest?");
  EXPECT_EQ(ReadFile("GATEPOST.ERR"), "");
}

struct Unusable {
  const char* name;
  // It is a plain function pointer, so each case's setup is a lambda without captures.
  void (*put)();  // puts what stands where QUESTIONS.TXT is read from
  std::string cause;
};

void PutQuestionFile(const std::string& bytes) {
  // Binary mode writes the bytes as given, with no line-end translation.
  std::ofstream("QUESTIONS.TXT", std::ios::binary) << bytes;
}

void PrintTo(const Unusable& unusable, std::ostream* out) {
  *out << unusable.name;
}

class UnusableFileTest : public GameTest, public ::testing::WithParamInterface<Unusable> {};

// The sysop reads the cause on the local screen and in the error log; the caller is told and
// goes back to the board through the normal exit. None of them hangs the door or fills its
// memory: a FIFO without a writer, an endless device, a file too large.
TEST_P(UnusableFileTest, EndsTheCallNamingTheFileAndTheCause) {
  // The name must be free before put creates a folder, FIFO or link under it.
  ASSERT_EQ(std::remove("QUESTIONS.TXT"), 0);
  GetParam().put();
  EXPECT_TRUE(EndsTheProgram(LoadQuestions));
  EXPECT_NE(console.find(GetParam().cause), std::string::npos) << console;
  const std::string log = ReadFile("GATEPOST.ERR");
  // The log's first line is the error header and its second line is the cause indented by two
  // spaces, each ending in CRLF.
  const std::size_t firstEnd = log.find("\r\n");
  ASSERT_NE(firstEnd, std::string::npos) << log;
  EXPECT_EQ(log.rfind("Gatepost: ERROR # ", 0), 0u) << log;
  EXPECT_EQ(log.substr(firstEnd + 2), "  " + GetParam().cause + "\r\n");
  EXPECT_NE(Sent().find("LAGOON QUIZ cannot start today"), std::string::npos);
  EXPECT_NE(Sent().find("Thank you for using"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableFileTest,
    ::testing::Values(
        Unusable{
            "WrongLine",
            [] { PutQuestionFile(Changed("Answer: A", "Answer: E", SmallFile().find("Set 2"))); },
            "QUESTIONS.TXT line 17: the answer is one letter: A, B, C or D"},
        Unusable{"Folder", [] { ASSERT_EQ(::mkdir("QUESTIONS.TXT", 0755), 0); },
                 "QUESTIONS.TXT cannot be read: Path/File access error (Is a directory)"},
        Unusable{"Fifo", [] { ASSERT_EQ(::mkfifo("QUESTIONS.TXT", 0644), 0); },
                 "QUESTIONS.TXT cannot be read: Path/File access error (not a regular file)"},
        Unusable{"DevZero", [] { ASSERT_EQ(::symlink("/dev/zero", "QUESTIONS.TXT"), 0); },
                 "QUESTIONS.TXT cannot be read: Path/File access error (not a regular file)"},
        Unusable{"TooLarge", [] { PutQuestionFile(SmallFile() + std::string(4 << 20, '#')); },
                 "QUESTIONS.TXT cannot be read: Path/File access error (over 4 MB or 10000 lines)"},
        Unusable{
            "TooManyLines", [] { PutQuestionFile(SmallFile() + std::string(10000, '\n')); },
            "QUESTIONS.TXT cannot be read: Path/File access error (over 4 MB or 10000 lines)"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lagoon::testing
