/*
 * Reads and writes the lines of the scores file and ranks its records. ParseScores splits the
 * bytes at line feeds and keeps the lines that ReadRecord accepts. ScoreLine writes a record in
 * the same tab-separated form. TopScores filters one set's records and orders them with Ranks.
 * ScoreLine blanks the control characters in a name, which keeps tabs and line ends out of it so
 * the parser can split on them.
 */
#include "scores.h"

#include <algorithm>

#include <gatepost/text.h>

#include "plain_letters.h"

namespace lagoon {

namespace {

constexpr std::size_t kLongestName = 40;
constexpr int kSets = 3;
constexpr int kMostQuestions = 20;

// Empty fields are kept: "a\t\tb" gives three fields, and a line without tabs gives one.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
       tab = line.find('\t', start)) {
    fields.emplace_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.emplace_back(line.substr(start));
  return fields;
}

// A number of one or two digits inside [low, high]; -1 otherwise.
int SmallNumber(const std::string& text, int low, int high) {
  // Leading zeros count toward the two digits: "07" is 7, and "100" is refused.
  if (text.empty() || text.size() > 2) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high ? value : -1;
}

bool IsTimeStamp(const std::string& text) {
  // Only the shape is checked: a digit where the form has a 0, and the form's own character
  // everywhere else.
  static constexpr std::string_view kForm = "0000-00-00 00:00:00";
  if (text.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == '0' ? !digit : text[i] != kForm[i]) return false;
  }
  return true;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
}

bool ReadRecord(std::string_view line, ScoreRecord& record) {
  const auto fields = Fields(line);
  if (fields.size() != 5 || !IsTimeStamp(fields[0])) return false;
  record.When = fields[0];
  record.Set = SmallNumber(fields[1], 1, kSets);
  // Questions is read before Right because it bounds it. 12 right of 10 gives Right -1 and drops
  // the line, and a Questions of -1 makes every Right fail.
  record.Questions = SmallNumber(fields[3], 1, kMostQuestions);
  record.Right = SmallNumber(fields[2], 0, record.Questions);
  record.Name = WithPlainLetters(gatepost::Trim(fields[4]));
  return record.Set > 0 && record.Questions > 0 && record.Right >= 0 && !record.Name.empty() &&
         !HasControlCharacter(record.Name);
}

// a before b: a higher share of right answers, then an earlier date.
bool Ranks(const ScoreRecord& a, const ScoreRecord& b) {
  // Compares the shares by cross-multiplying, with no division: 7 of 10 against 3 of 4 is 28
  // against 30, so 3 of 4 ranks first.
  const int left = a.Right * b.Questions;
  const int right = b.Right * a.Questions;
  if (left != right) return left > right;
  // The stamp's form sorts as it reads, so the earlier result comes first. Full ties keep the
  // file's order through stable_sort.
  return a.When < b.When;
}

}  // namespace

std::string ScoreLine(const ScoreRecord& record) {
  std::string name = WithPlainLetters(gatepost::Left(record.Name, kLongestName));
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) c = ' ';
  }
  name = gatepost::Trim(name);
  // A name that cleans to nothing is written as "Caller", since ReadRecord drops lines with an
  // empty name.
  if (name.empty()) name = "Caller";
  return record.When + "\t" + std::to_string(record.Set) + "\t" + std::to_string(record.Right) +
         "\t" + std::to_string(record.Questions) + "\t" + name + "\r\n";
}

std::vector<ScoreRecord> ParseScores(std::string_view bytes) {
  std::vector<ScoreRecord> records;
  std::size_t start = 0;
  // A last line without its line end was torn off by a writer that did not finish.
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
       end = bytes.find('\n', start)) {
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    // Takes the CR off a CR LF ending; a line ending in a bare LF is read as well.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ScoreRecord record;
    if (ReadRecord(line, record)) records.push_back(std::move(record));
  }
  return records;
}

std::vector<ScoreRecord> TopScores(const std::vector<ScoreRecord>& records, int set) {
  std::vector<ScoreRecord> top;
  std::copy_if(records.begin(), records.end(), std::back_inserter(top),
               [set](const ScoreRecord& record) {
                 return record.Set == set && record.Questions >= kFewestQuestionsRanked;
               });
  std::stable_sort(top.begin(), top.end(), Ranks);
  if (top.size() > kTopScoresPerSet) top.resize(kTopScoresPerSet);
  return top;
}

}  // namespace lagoon
