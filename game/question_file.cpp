/*
 * Parses a question file's bytes into the three question sets, throwing a QuestionFileFault that
 * carries a line number at the first rule a line breaks. Lines splits the bytes. Reader::Read
 * checks and trims each line, skips blanks and ';' comments, and turns the rest into an Entry
 * whose name routes it to StartSet, StartQuestion, TakeTime or the open Draft. A question is
 * checked and built by Finish only when the next question, the next set or the end of the file
 * closes it. A set is checked the same way, and the sets come back ordered by number whatever
 * their order in the file.
 */
#include "question_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <utility>

#include <gatepost/display.h>
#include <gatepost/text.h>

namespace lagoon {

namespace {

using gatepost::LowerCase;
using gatepost::PlainForm;
using gatepost::Trim;

// Read requires every set from 1 to kSetCount to be present.
constexpr int kSetCount = 3;
// A set asks at most this many; one that says how many it asks may hold a larger pool.
constexpr int kMostAsked = 20;
// Pool limit for a set with "ask N"; a set without one holds at most kMostAsked.
constexpr std::size_t kLargestPool = 200;
// Bounds of a "Time:" value, in seconds.
constexpr int kShortestTime = 10;
constexpr int kLongestTime = 600;
// Screen limits for the width checks; rows bound only the row setting of feedback lines.
constexpr int kLastColumn = 80;
constexpr int kLastRow = 23;
// The markers a "Letters:" line may use.
constexpr std::string_view kMarkers = "~`@^|{}";
constexpr std::string_view kOptionLetters = "ABCD";

// A line ends at LF, a CR before it is dropped; the text ends at a DOS end-of-file mark, as
// DOS editors leave one. The lines are views into the bytes: copies of them all would be the
// largest thing the door ever holds, and its heap would keep their room to the end of the call.
std::vector<std::string_view> Lines(std::string_view bytes) {
  // With no 0x1A byte, find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    // Without another LF the line runs to the end. "a\r\nb" gives "a" and "b", and a final LF
    // leaves bytes empty, so it adds no empty line.
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // With no LF left, end is the size and everything is consumed, which ends the loop.
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return lines;
}

// Never returns, so every check below stops at the first fault and the rest of the file is not
// read.
[[noreturn]] void Fault(int line, std::string what) {
  throw QuestionFileFault{line, std::move(what)};
}

// For messages: "A" becomes "A:" in quotes.
std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + ":\"";
}

// One line of the file: a name, settings in brackets, a colon and a value.
struct Entry {
  int Line = 0;
  std::string Name;  // as written, blanks trimmed
  std::optional<std::string> Settings;
  std::string Value;
};

// Splits at the first colon, so a value may hold colons. "Right (row 17, colour 12): Yes!" gives
// name "Right", settings "row 17, colour 12" and value "Yes!". The ')' found is the first one
// after '(' and must be the name's last character.
Entry ReadEntry(int line, const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos)
    Fault(line, "a line is a name, a colon and a value, as in \"Answer: D\"");
  Entry entry{line, Trim(text.substr(0, colon)), std::nullopt, Trim(text.substr(colon + 1))};
  const std::size_t open = entry.Name.find('(');
  if (open != std::string::npos) {
    const std::size_t close = entry.Name.find(')', open);
    if (close == std::string::npos || close + 1 != entry.Name.size()) {
      Fault(line, "settings in brackets end with \")\" right before the colon");
    }
    entry.Settings = entry.Name.substr(open + 1, close - open - 1);
    entry.Name = Trim(entry.Name.substr(0, open));
  }
  return entry;
}

// Read runs this on the untrimmed line before comment lines are skipped, so a tab or any control
// byte faults anywhere, comments included; bytes 128 and up pass.
void CheckPrintable(int line, std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      Fault(line, "a control character (byte " + std::to_string(byte) + ") in the line");
    }
  }
}

// A whole number of at most three digits, inside [low, high].
int NumberIn(int line, const std::string& text, const std::string& what, int low, int high) {
  // Three digits at most keeps the value far inside int. Signs and inner blanks fault, and "007"
  // reads as 7.
  const std::string digits = Trim(text);
  const auto wrong = [&] {
    Fault(line, what + " is a number from " + std::to_string(low) + " to " + std::to_string(high));
  };
  if (digits.empty() || digits.size() > 3) wrong();
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') wrong();
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) wrong();
  return value;
}

// Counts the visible form PlainForm gives, the same form LooseLetter reads.
int Width(const std::string& text) {
  return static_cast<int>(PlainForm(text).size());
}

// "row 17, column 25, colour 12"
void ApplySettings(const Entry& entry, FeedbackLine& line) {
  // Each comma-separated setting is a word, case ignored, then a number after its first blank, and
  // a later setting overrides an earlier one. A trailing comma just ends the loop, but an empty
  // setting between two commas faults as an unknown one.
  std::string rest = *entry.Settings;
  while (!Trim(rest).empty()) {
    const std::size_t comma = rest.find(',');
    const std::string setting = Trim(rest.substr(0, comma));
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    const std::size_t blank = setting.find(' ');
    const std::string word = LowerCase(setting.substr(0, blank));
    const std::string number = blank == std::string::npos ? std::string() : setting.substr(blank);
    if (word == "row") {
      line.Row = NumberIn(entry.Line, number, "the row", 1, kLastRow);
    } else if (word == "column") {
      // A column makes the line placed instead of centred, whatever order the settings come in.
      line.Centred = false;
      line.Column = NumberIn(entry.Line, number, "the column", 1, kLastColumn);
    } else if (word == "colour" || word == "color") {
      line.Colour = NumberIn(entry.Line, number, "the colour", 0, 15);
    } else {
      Fault(entry.Line,
            "\"" + setting + "\" is not a setting: a line takes a row, a column and a colour");
    }
  }
}

// A question as its lines give it, with the line each part stood on for the checks at its end.
struct Draft {
  // The "Question:" line, which whole-question faults point at.
  int Line = 0;
  Question Built;
  // Empty until that choice's line is read; Finish needs all four.
  std::array<std::optional<std::string>, 4> Wordings;
  // Lines of the four choices, so a choice that is too wide faults at its own line.
  std::array<int, 4> OptionLines{};
  // Default markers for A to D, the same ones the built-in Second style uses.
  std::string Letters = "^`@{";
  bool Answered = false;
  bool RightGiven = false;
  int RightLine = 0;
  // Parallel to Built.Wrong: entry i is the file line of Wrong line i.
  std::vector<int> WrongLines;
  // 0 means neither a prompt line nor a prompt column line was given.
  int PromptLine = 0;
  // Holds every name but "wrong", which may repeat.
  std::set<std::string> Given;  // names already seen, in lower case

  // Starts from the same column and prompt as the built-in kStandard layout, so a question only
  // states what differs.
  explicit Draft(int line) : Line(line) {
    Built.OptionColumn = 30;
    Built.Prompt = "Take a guess! ";
    Built.PromptColumn = 30;
  }
};

// Centred lines only need to fit in 80 columns. Placed lines must end by column 80, so a line at
// column 25 holds at most 56 visible characters.
void CheckFeedbackFits(int line, const FeedbackLine& feedback) {
  const int width = Width(feedback.Text);
  if (feedback.Centred && width > kLastColumn) {
    Fault(line, "the line is " + std::to_string(width) + " columns wide; the screen has 80");
  }
  const int end = feedback.Column + width - 1;
  if (!feedback.Centred && end > kLastColumn) {
    Fault(line, "the line would end in column " + std::to_string(end) + ", past column 80");
  }
}

// Bytes above 127 count as letters, so a PC letter next to A to D makes it part of a word.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) != 0 || byte > 127;
}

// A capital A to D standing alone in the visible text, but for the bracketed form the choices
// show ("(D)"), and for "A" before a word, the article. 0 when there is none.
char LooseLetter(const std::string& text) {
  // "the answer is D." returns D, while "(D)", "Dolphin" and "A reef" are passed over; "A 3"
  // returns A, since no letter follows its blank.
  const std::string plain = PlainForm(text);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (kOptionLetters.find(plain[i]) == std::string_view::npos) continue;
    const char before = i > 0 ? plain[i - 1] : ' ';
    const char after = i + 1 < plain.size() ? plain[i + 1] : ' ';
    if (IsWordByte(before) || IsWordByte(after)) continue;
    if (before == '(' && after == ')') continue;
    const bool article = plain[i] == 'A' && after == ' ' && i + 2 < plain.size() &&
                         std::isalpha(static_cast<unsigned char>(plain[i + 2])) != 0;
    if (!article) return plain[i];
  }
  return 0;
}

// Choices that move take their letters with them: a line can follow the move only where it
// names a letter as "(D)".
void CheckLettersFollow(int line, const std::string& text, int set) {
  // Only the first loose letter is reported, since Fault stops the parse.
  const char letter = LooseLetter(text);
  if (letter == 0) return;
  const std::string named(1, letter);
  Fault(line, "\"" + named + "\" names a choice, but set " + std::to_string(set) +
                  " shuffles its choices: write \"(" + named +
                  ")\" to follow the move, or name the answer by its words");
}

Question Finish(Draft& draft, const QuestionSet& set) {
  Question& question = draft.Built;
  // Presence comes first (choices, then Answer, Right and Wrong), so the width checks below never
  // see a missing part.
  for (std::size_t i = 0; i < kOptionLetters.size(); ++i) {
    if (!draft.Wordings[i]) {
      Fault(draft.Line, "the question has no " + Quoted(kOptionLetters.substr(i, 1)) + " line");
    }
  }
  if (!draft.Answered) Fault(draft.Line, "the question has no \"Answer:\" line");
  if (!draft.RightGiven) Fault(draft.Line, "the question has no \"Right:\" line");
  if (question.Wrong.empty()) Fault(draft.Line, "the question has no \"Wrong:\" line");

  if (Width(question.Text) > kLastColumn) {
    Fault(draft.Line, "the question is " + std::to_string(Width(question.Text)) +
                          " columns wide; the screen has 80");
  }
  for (std::size_t i = 0; i < kOptionLetters.size(); ++i) {
    const std::string marker(1, draft.Letters[i]);
    // With the default markers "^`@{", choice A becomes "(^A^) " and its wording, the same shape
    // Options builds for built-in questions.
    question.Options[i] = "(" + marker + kOptionLetters[i] + marker + ") " + *draft.Wordings[i];
    // Option column 30 with a 40-wide option ends at column 69.
    const int end = question.OptionColumn + Width(question.Options[i]) - 1;
    if (end > kLastColumn) {
      Fault(draft.OptionLines[i], "choice " + std::string(1, kOptionLetters[i]) +
                                      " would end in column " + std::to_string(end) +
                                      ", past column 80");
    }
  }
  // Uses the prompt's raw size, its appended blank included: "Take a guess! " at column 30 ends at
  // 43.
  const int promptEnd = question.PromptColumn + static_cast<int>(question.Prompt.size()) - 1;
  if (promptEnd > kLastColumn) {
    // Points at the Prompt or Prompt column line when one was given, else at the Question line.
    Fault(draft.PromptLine != 0 ? draft.PromptLine : draft.Line,
          "the prompt would end in column " + std::to_string(promptEnd) + ", past column 80");
  }
  CheckFeedbackFits(draft.RightLine, question.Right);
  for (std::size_t i = 0; i < question.Wrong.size(); ++i)
    CheckFeedbackFits(draft.WrongLines[i], question.Wrong[i]);
  // Only sets that shuffle their choices need letters written as "(D)", since only there
  // ShuffleChoices rewrites them.
  if (set.ShuffledChoices) {
    CheckLettersFollow(draft.RightLine, question.Right.Text, set.Number);
    for (std::size_t i = 0; i < question.Wrong.size(); ++i)
      CheckLettersFollow(draft.WrongLines[i], question.Wrong[i].Text, set.Number);
  }
  // Moves the question out of the draft; FinishQuestion resets the draft right after.
  return std::move(question);
}

void TakeIntoQuestion(Draft& draft, const Entry& entry) {
  const std::string name = LowerCase(entry.Name);
  const bool feedback = name == "right" || name == "wrong";
  if (entry.Settings && !feedback) {
    Fault(entry.Line, "only \"Right:\" and \"Wrong:\" lines take settings in brackets");
  }
  // Checked before the name is known, so an unknown name is recorded and then faults below; names
  // match case-insensitively, so "A:" and "a:" count as the same line.
  if (name != "wrong" && !draft.Given.insert(name).second) {
    Fault(entry.Line, "a second " + Quoted(entry.Name) + " line for this question");
  }
  Question& question = draft.Built;
  const auto needText = [&] {
    if (entry.Value.empty()) Fault(entry.Line, Quoted(entry.Name) + " needs a text");
  };
  // Only single-letter names a to d pick a choice slot.
  const std::size_t option =
      name.size() == 1 ? std::string_view("abcd").find(name[0]) : std::string_view::npos;
  if (option != std::string_view::npos) {
    needText();
    draft.Wordings[option] = entry.Value;
    draft.OptionLines[option] = entry.Line;
  } else if (name == "answer") {
    // Case is ignored, so "d" is stored as 'D'.
    const std::string letter = gatepost::UpperCase(entry.Value);
    if (letter.size() != 1 || kOptionLetters.find(letter[0]) == std::string_view::npos) {
      Fault(entry.Line, "the answer is one letter: A, B, C or D");
    }
    question.Answer = letter[0];
    draft.Answered = true;
  } else if (name == "letters") {
    const bool markers =
        entry.Value.size() == 4 && entry.Value.find_first_not_of(kMarkers) == std::string::npos;
    if (!markers) Fault(entry.Line, "\"Letters:\" takes four markers out of ~ ` @ ^ | { }");
    draft.Letters = entry.Value;
  } else if (name == "option column") {
    question.OptionColumn = NumberIn(entry.Line, entry.Value, "the column", 1, kLastColumn);
  } else if (name == "prompt") {
    needText();
    // The blank is stored with the prompt, so the prompt width check counts it.
    question.Prompt = entry.Value + " ";
    draft.PromptLine = entry.Line;
  } else if (name == "prompt column") {
    question.PromptColumn = NumberIn(entry.Line, entry.Value, "the column", 1, kLastColumn);
    // When no Prompt line came first, prompt faults point here; a later Prompt line takes over.
    if (draft.PromptLine == 0) draft.PromptLine = entry.Line;
  } else if (name == "right") {
    needText();
    // Defaults are centred, row 16 and colour 15; settings then change them.
    question.Right = FeedbackLine{entry.Value, 15, 16, true, 0};
    if (entry.Settings) ApplySettings(entry, question.Right);
    draft.RightGiven = true;
    draft.RightLine = entry.Line;
  } else if (name == "wrong") {
    needText();
    // Up to three Wrong lines, matching the rows 16 to 18 they default to.
    if (question.Wrong.size() == 3) {
      Fault(entry.Line, "a fourth \"Wrong:\" line; a question has one to three");
    }
    // Each Wrong line defaults one row below the previous one: 16, 17, then 18.
    FeedbackLine line{entry.Value, 15, 16 + static_cast<int>(question.Wrong.size()), true, 0};
    if (entry.Settings) ApplySettings(entry, line);
    question.Wrong.push_back(std::move(line));
    draft.WrongLines.push_back(entry.Line);
  } else {
    Fault(entry.Line, Quoted(entry.Name) + " is not a line of a question file");
  }
}

class Reader {
 public:
  std::vector<QuestionSet> Read(std::string_view bytes) {
    const auto lines = Lines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int line = static_cast<int>(i) + 1;
      CheckPrintable(line, lines[i]);
      const std::string text = Trim(lines[i]);
      // Comment lines are seen only after the printable check.
      if (text.empty() || text[0] == ';') continue;
      Take(ReadEntry(line, text));
    }
    // Closes the last question and set, so their checks run before the missing-set check.
    FinishSet();
    const int end = std::max(static_cast<int>(lines.size()), 1);
    std::vector<QuestionSet> sets;
    // Taken by number, so the result is ordered 1 to 3 whatever the file's order.
    for (int number = 1; number <= kSetCount; ++number) {
      auto& set = sets_[static_cast<std::size_t>(number - 1)];
      if (!set) Fault(end, "set " + std::to_string(number) + " is missing");
      sets.push_back(std::move(*set));
    }
    return sets;
  }

 private:
  void Take(const Entry& entry) {
    const std::string name = LowerCase(entry.Name);
    // Matches "Set" and "Set 2"; "Settings" does not, so it goes on to the other names and faults
    // as not a line of a question file.
    if (name.rfind("set", 0) == 0 && (name.size() == 3 || name[3] == ' ')) {
      StartSet(entry);
    } else if (name == "question") {
      StartQuestion(entry);
    } else if (name == "time") {
      TakeTime(entry);
    } else if (!draft_) {
      Fault(entry.Line,
            Quoted(entry.Name) + " belongs to a question: a \"Question:\" line comes first");
    } else {
      TakeIntoQuestion(*draft_, entry);
    }
  }

  void StartSet(const Entry& entry) {
    if (entry.Settings) Fault(entry.Line, "a \"Set\" line takes no settings in brackets");
    // Closing the previous set first means its faults are reported before any fault in this line.
    FinishSet();
    // Reads from the original name after "set"; "Set" alone gives an empty number and faults.
    const int number = NumberIn(entry.Line, entry.Name.substr(3), "the set", 1, kSetCount);
    auto& set = sets_[static_cast<std::size_t>(number - 1)];
    if (set) Fault(entry.Line, "set " + std::to_string(number) + " is given twice");
    const std::size_t comma = entry.Value.find(',');
    const std::string screen = Trim(entry.Value.substr(0, comma));
    if (screen.empty()) Fault(entry.Line, "the set names no screen file, as in \"Set 1: ONE.DAT\"");
    // Only '/' is refused.
    if (screen.find('/') != std::string::npos) {
      Fault(entry.Line, "the screen file is named without a folder");
    }
    set.emplace();
    set->Number = number;
    set->ScreenFile = screen;
    // The file-wide time if a Time line came before the first set, else kAnswerTimeout; the set's
    // own Time line may replace it.
    set->AnswerSeconds = fileSeconds_;
    if (comma != std::string::npos) TakeSetWords(entry.Line, entry.Value.substr(comma + 1), *set);
    // current_ points into sets_, whose fixed array keeps the pointer valid.
    current_ = &*set;
    setLine_ = entry.Line;
    setTimed_ = false;
  }

  // "ask 8, shuffled" or "shuffled choices", after the screen file.
  static void TakeSetWords(int line, const std::string& words, QuestionSet& set) {
    std::size_t start = 0;
    // The "<=" lets the piece after the last comma be read; empty pieces, such as one after a
    // trailing comma, are skipped. "ask 8, shuffled choices" gives Ask 8 with both Shuffled and
    // ShuffledChoices set.
    while (start <= words.size()) {
      const std::size_t comma = std::min(words.find(',', start), words.size());
      const std::string word = LowerCase(Trim(words.substr(start, comma - start)));
      start = comma + 1;
      const std::size_t blank = word.find(' ');
      const std::string first = word.substr(0, blank);
      const std::string rest = blank == std::string::npos ? "" : Trim(word.substr(blank));
      if (word.empty()) continue;
      if (first == "ask" && !rest.empty()) {
        set.Ask = NumberIn(line, rest, "the number of questions asked", 1, kMostAsked);
      } else if (first == "shuffled" && (rest.empty() || rest == "choices")) {
        set.Shuffled = true;
        // "shuffled choices" sets Shuffled too, and a later plain "shuffled" keeps
        // ShuffledChoices.
        set.ShuffledChoices = set.ShuffledChoices || rest == "choices";
      } else {
        Fault(line, "\"" + word +
                        "\" is not a word of a \"Set\" line: it takes \"ask\" and a number, "
                        "\"shuffled\" and \"shuffled choices\"");
      }
    }
  }

  // Seconds a question waits: for every set when before the first, else for its set.
  void TakeTime(const Entry& entry) {
    if (entry.Settings) Fault(entry.Line, "a \"Time:\" line takes no settings in brackets");
    const int seconds =
        NumberIn(entry.Line, entry.Value, "the time, in seconds,", kShortestTime, kLongestTime);
    // current_ is null only before the first Set line, since StartSet replaces it right after
    // FinishSet clears it. A Time line after one set's questions and before the next Set line
    // therefore counts as the earlier set's and faults.
    if (current_ == nullptr) {
      if (fileTimed_) Fault(entry.Line, "a second \"Time:\" line before the sets");
      fileTimed_ = true;
      fileSeconds_ = seconds;
      return;
    }
    if (draft_ || !current_->Questions.empty()) {
      Fault(entry.Line, "a set's \"Time:\" line comes before its first question");
    }
    if (setTimed_) {
      Fault(entry.Line, "a second \"Time:\" line for set " + std::to_string(current_->Number));
    }
    setTimed_ = true;
    current_->AnswerSeconds = seconds;
  }

  void StartQuestion(const Entry& entry) {
    if (entry.Settings) Fault(entry.Line, "a \"Question:\" line takes no settings in brackets");
    if (current_ == nullptr) Fault(entry.Line, "a question comes after a \"Set\" line");
    // Closing the previous question first adds it to the set, so the counts below include it.
    FinishQuestion();
    const std::string set = "set " + std::to_string(current_->Number);
    // Checked as each question starts, so a set without "ask" faults on its 21st Question line and
    // one with "ask" on its 201st.
    if (current_->Ask == 0 && current_->Questions.size() == static_cast<std::size_t>(kMostAsked)) {
      Fault(entry.Line, set + " has more than 20 questions; to hold up to 200 it says on its " +
                            "\"Set\" line how many a call asks, as in \"ask 8\"");
    }
    if (current_->Questions.size() == kLargestPool) {
      Fault(entry.Line, set + " has more than 200 questions");
    }
    if (entry.Value.empty()) Fault(entry.Line, "the question has no text");
    draft_.emplace(entry.Line);
    draft_->Built.Text = entry.Value;
  }

  void FinishQuestion() {
    // current_ is set whenever draft_ is, since StartQuestion faults outside a set.
    if (draft_) current_->Questions.push_back(Finish(*draft_, *current_));
    draft_.reset();
  }

  void FinishSet() {
    if (current_ == nullptr) return;
    FinishQuestion();
    const std::string set = "set " + std::to_string(current_->Number);
    // Set-level faults point at the Set line.
    if (current_->Questions.empty()) Fault(setLine_, set + " has no questions");
    const std::size_t held = current_->Questions.size();
    // "ask 8" with 5 questions faults here; Ask 0 never does.
    if (static_cast<std::size_t>(current_->Ask) > held) {
      Fault(setLine_, set + " asks " + std::to_string(current_->Ask) + " questions but holds " +
                          std::to_string(held));
    }
    current_ = nullptr;
  }

  // Indexed by set number minus one; empty until that set's line is read.
  std::array<std::optional<QuestionSet>, kSetCount> sets_;
  QuestionSet* current_ = nullptr;
  // Set line that set-level faults point at.
  int setLine_ = 0;
  // Whether the current set already had its own Time line; StartSet clears it.
  bool setTimed_ = false;
  bool fileTimed_ = false;
  // Copied into each set as StartSet creates it, so only sets started after a file-wide Time line
  // get its value.
  long fileSeconds_ = kAnswerTimeout;
  // The question being read; empty between questions and outside sets.
  std::optional<Draft> draft_;
};

}  // namespace

// A new Reader per call, so no state carries over from one file to the next.
std::vector<QuestionSet> ParseQuestionFile(std::string_view bytes) {
  return Reader().Read(bytes);
}

}  // namespace lagoon
