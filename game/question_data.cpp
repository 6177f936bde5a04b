// The 24 questions of LAGOON QUIZ: the sea, its islands, coasts, creatures and voyages.
#include <utility>

#include "question_sets.h"

namespace lagoon {

namespace {

// How the option letters are highlighted.
enum class LetterStyle { First, Second };

// Where a question's options and prompt go, and which prompt it uses.
struct Layout {
  // Picks the markers around each option letter; Options maps it to one of two fixed sets of four.
  LetterStyle Style;
  // Screen column where each option line of the question starts.
  int OptionColumn;
  // Ends with a blank, like the prompts the question file reader builds by appending one to a
  // "Prompt:" value.
  const char* Prompt;
  // Separate from OptionColumn because kLastSet puts the options at 34 and the prompt at 31.
  int PromptColumn;
};

// First letter style and a capital "Guess" at column 33; only the first two questions of set one
// use it.
constexpr Layout kOpening{LetterStyle::First, 33, "Take a Guess! ", 33};
// kOpening moved to column 30; only the third question of set one uses it.
constexpr Layout kOpeningNarrow{LetterStyle::First, 30, "Take a Guess! ", 30};
// Second letter style at column 30, used by the rest of set one and all of set two. It matches the
// defaults a question file's Draft starts from: column 30, "Take a guess! " and markers "^`@{".
constexpr Layout kStandard{LetterStyle::Second, 30, "Take a guess! ", 30};
// Used by every question of set three.
constexpr Layout kLastSet{LetterStyle::Second, 34, "Take a guess! ", 31};

// Each option is "(", the letter with its markers, ") " and the wording, so style First gives
// "(~A~) The Atlantic Ocean". The question file reader builds options of the same shape, so the
// lead before the wording that ShuffleChoices keeps in place has the same length for built-in and
// file questions.
std::array<std::string, 4> Options(LetterStyle style, const std::array<const char*, 4>& wordings) {
  // Each entry is one marker, the letter and the same marker again, so every lead is equally long;
  // C is "@C@" in both styles.
  static constexpr std::array<const char*, 4> kFirst = {"~A~", "{B{", "@C@", "|D|"};
  static constexpr std::array<const char*, 4> kSecond = {"^A^", "`B`", "@C@", "{D{"};
  // Both tables are static, so the reference stays valid after the call and nothing is copied per
  // question.
  const auto& letters = style == LetterStyle::First ? kFirst : kSecond;
  std::array<std::string, 4> options;
  for (std::size_t i = 0; i < options.size(); ++i) {
    // The letter's index follows the wording's index: wordings[0] always gets A and wordings[3] D.
    options[i] = std::string("(") + letters[i] + ") " + wordings[i];
  }
  return options;
}

// Fields go in FeedbackLine's order: text, colour, row, centred, column. Row 16 and colour 15 are
// the same defaults the file reader gives a "Right:" line, and the column stays 0 because the line
// is centred.
FeedbackLine Centred(std::string text, int row = 16, int colour = 15) {
  return FeedbackLine{std::move(text), colour, row, true, 0};
}

// A line placed at a fixed column instead of centred, still on row 16 in colour 15; for example
// AtColumn("Yes! ...", 25) starts at column 25.
FeedbackLine AtColumn(std::string text, int column) {
  return FeedbackLine{std::move(text), 15, 16, false, column};
}

// Copies the layout's letter style, option column, prompt and prompt column into the Question, in
// the order of its members. answer is the capital A to D of the correct choice before any shuffle,
// and wrong holds the one or more lines shown on a wrong answer.
Question Ask(const Layout& layout, std::string text, const std::array<const char*, 4>& wordings,
             char answer, FeedbackLine right, std::vector<FeedbackLine> wrong) {
  // The options come from Options, so the letters always run A to D over the four wordings in the
  // order given.
  return Question{std::move(text),  Options(layout.Style, wordings),
                  answer,           layout.OptionColumn,
                  layout.Prompt,    layout.PromptColumn,
                  std::move(right), std::move(wrong)};
}

// Eight questions: two use kOpening, one kOpeningNarrow and five kStandard. Magellan's three wrong
// lines pass rows 16, 17 and 18 by hand, the rows a question file's successive "Wrong:" lines
// would get without settings.
std::vector<Question> SetOne() {
  return {
      Ask(kOpening, "Which is the largest @ocean@ on Earth?",
          {"The Atlantic Ocean", "The Indian Ocean", "The Arctic Ocean", "The Pacific Ocean"}, 'D',
          Centred("Correct! The `Pacific` covers nearly a third of the globe!"),
          {Centred("^Wrong^!, the answer is the {Pacific Ocean{, the largest and deepest.", 16,
                   12)}),
      Ask(kOpening, "A {lagoon{ is kept apart from the open sea by what?",
          {"A reef, sandbar or barrier island", "A glacier", "A volcano", "A dam built by people"},
          'A', Centred("Well done, you ^know your lagoons^!"),
          {Centred("^Wrong^, a lagoon lies behind a reef, sandbar or barrier island.")}),
      Ask(kOpeningNarrow, "Coral reefs are built by which tiny ^animals^?",
          {"Sponges", "Jellyfish", "Coral polyps", "Sea stars"}, 'C',
          AtColumn("Yes! Reefs are the work of {coral polyps{!", 25),
          {Centred("^Wrong^, reefs are built by coral polyps, tiny relatives of sea anemones.")}),
      Ask(kStandard, "Which is the largest kind of {fish{ in the sea?",
          {"The whale shark", "The great white shark", "The blue marlin", "The manta ray"}, 'A',
          Centred("Great! The `whale shark` is the biggest fish of all!"),
          {Centred("^Wrong^!, the largest fish is the |whale shark|, a gentle plankton eater.")}),
      Ask(kStandard, "Whose expedition was the first to sail {around the world{?",
          {"Christopher Columbus", "Vasco da Gama", "James Cook", "Ferdinand Magellan"}, 'D',
          AtColumn("Right! @Magellan's@ expedition did it first!", 30),
          {Centred("^Wrong^!, it was the expedition of Ferdinand Magellan."),
           Centred("He was killed on the way, and {Juan Sebastian Elcano{", 17),
           Centred("brought the ship Victoria home to Spain in 1522.", 18)}),
      Ask(kStandard, "How many arms does an `octopus` have?", {"Six", "Ten", "Twelve", "Eight"},
          'D', Centred("Spot on! An octopus has {eight arms{!"),
          {Centred("^Wrong^!, an octopus has |eight| arms: \"octo\" means eight.")}),
      Ask(kStandard, "The ^Galapagos Islands^ belong to which {country{?",
          {"Peru", "Ecuador", "Chile", "Colombia"}, 'B',
          Centred("Excellent! The islands are part of @Ecuador@!"),
          {Centred("^Wrong^!, the Galapagos Islands in the Pacific belong to Ecuador.")}),
      Ask(kStandard, "What is the name of the @deepest point@ in the ocean?",
          {"The Puerto Rico Trench", "The Tonga Trench", "The Java Trench", "The Challenger Deep"},
          'D', Centred("Bravo! The `Challenger Deep` lies nearly 11 km down!"),
          {Centred("^Wrong^!, it is the {Challenger Deep{ in the Mariana Trench.")}),
  };
}

// Nine questions, each in the kStandard layout.
std::vector<Question> SetTwo() {
  return {
      Ask(kStandard, "Which @mammal@ is the largest animal that ever lived?",
          {"The African elephant", "The sperm whale", "The giraffe", "The blue whale"}, 'D',
          Centred("Super! The @blue whale@ is heavier than any dinosaur!"),
          {Centred("^Wrong^!, the |blue whale| is the largest animal ever known.")}),
      Ask(kStandard, "Where do `sea turtles` lay their eggs?",
          {"On floating seaweed", "In coral caves", "On sandy beaches", "In their shells"}, 'C',
          Centred("Correct! Mother turtles dig their nests in `beach sand`!"),
          {Centred("^Wrong^!, sea turtles bury their eggs on {sandy beaches{.")}),
      Ask(kStandard, "Which famous `lagoon` city is built on more than 100 islands?",
          {"Amsterdam", "Stockholm", "Bruges", "Venice"}, 'D',
          Centred("Bellissimo! `Venice` sits in the Venetian Lagoon!"),
          {Centred("^Wrong^!, it is |Venice|, built on islands in the Venetian Lagoon.")}),
      Ask(kStandard, "Which @sea animal@ can sleep with only `half its brain`?",
          {"The shark", "The seahorse", "The lobster", "The dolphin"}, 'D',
          Centred("Clever! `Dolphins` rest one half of the brain at a time!"),
          {Centred("^Wrong^!, the |dolphin| sleeps with one half of its brain at a time.")}),
      Ask(kStandard, "In @seahorses@, which parent ~carries the eggs~?",
          {"The father", "The mother", "Both, taking turns", "Neither, they float free"}, 'A',
          Centred("Yes! `Seahorse dads` carry the eggs in a pouch!"),
          {Centred("^Wrong^!, the |father| carries the eggs in his pouch until they hatch.")}),
      Ask(kStandard, "Not counting @Australia@, which is the world's `largest island`?",
          {"Borneo", "Madagascar", "Greenland", "New Guinea"}, 'C',
          Centred("Right you are! {Greenland{ is the biggest island!"),
          {Centred("^Wrong^!, it is @Greenland@, which belongs to the Kingdom of Denmark.")}),
      Ask(kStandard, "What is the daily rise and fall of the {sea level{ called?",
          {"The currents", "The waves", "The tides", "The swells"}, 'C',
          Centred("Perfect! Those are the {tides{, pulled mostly by the Moon!"),
          {Centred("^Wrong^!, they are the @tides@, caused mainly by the Moon's pull.")}),
      Ask(kStandard, "Which ship carried the ~Pilgrims~ to America in 1620?",
          {"The Santa Maria", "The Endeavour", "The Mayflower", "The Beagle"}, 'C',
          Centred("Nice work! The `Mayflower` crossed the Atlantic!"),
          {Centred("^Wrong^!, the Pilgrims sailed on the |Mayflower| in 1620.")}),
      Ask(kStandard, "Charles Darwin sailed around the world on which `ship`?",
          {"HMS Beagle", "HMS Bounty", "HMS Victory", "HMS Endeavour"}, 'A',
          Centred("Well done! Darwin sailed on `HMS Beagle`!"),
          {Centred("^Wrong^!, Darwin's ship was {HMS Beagle{, from 1831 to 1836.")}),
  };
}

// Seven questions, each in kLastSet; with eight and nine above, that gives the 24.
std::vector<Question> SetThree() {
  return {
      Ask(kLastSet, "Which sea ~bird~ cannot fly but swims very well?",
          {"The albatross", "The pelican", "The seagull", "The penguin"}, 'D',
          Centred("Terrific! @Penguins@ fly through the water instead!"),
          {Centred("^Wrong^!, the |penguin| swims and dives but cannot fly.")}),
      Ask(kLastSet, "Which ~Norwegian~ crossed the Pacific on the raft Kon-Tiki?",
          {"Roald Amundsen", "Fridtjof Nansen", "Leif Erikson", "Thor Heyerdahl"}, 'D',
          Centred("Wonderful! `Thor Heyerdahl` sailed it in 1947!"),
          {Centred("^Wrong^!, it was |Thor Heyerdahl|, from Peru to Polynesia in 1947.")}),
      Ask(kLastSet, "Which |great reef| lies off the coast of Queensland?",
          {"The Belize Barrier Reef", "The Florida Reef", "The Great Barrier Reef",
           "The Ningaloo Reef"},
          'C', Centred("Brilliant! It is the `Great Barrier Reef`!"),
          {Centred("^Wrong^!, it is the {Great Barrier Reef{, the largest @coral reef system@.")}),
      Ask(kLastSet, "What is a baby {whale{ called?", {"A pup", "A calf", "A kit", "A cub"}, 'B',
          Centred("Correct! A baby whale is a ^calf^!"),
          {Centred("^Wrong^!, a baby whale is called a {calf{, just like a baby cow.")}),
      Ask(kLastSet, "How many ~arms~ does a common starfish have?",
          {"Three", "Four", "Six", "Five"}, 'D',
          Centred("Stellar! Most starfish have `five arms`!"),
          {Centred("^Wrong^!, a common starfish has @five@ arms, though some have more.")}),
      Ask(kLastSet, "Which ^gas^ do sea plants and algae give off in photosynthesis?",
          {"Helium", "Oxygen", "Carbon dioxide", "Nitrogen"}, 'B',
          Centred("Nice! Sea plants and algae make {oxygen{!"),
          {Centred("^Wrong^!, they make |oxygen|, just as the plants on land do.")}),
      Ask(kLastSet, "Which country in the Indian Ocean is a chain of |26 atolls|?",
          {"Sri Lanka", "Madagascar", "Mauritius", "The Maldives"}, 'D',
          Centred("Superb! The `Maldives` are a chain of coral atolls!"),
          {Centred("^Wrong^!, it is the @Maldives@, whose atolls ring shallow lagoons.")}),
  };
}

}  // namespace

// A function-local static, so the sets are built on the first call only and each later call
// returns the same vector.
const std::vector<QuestionSet>& QuestionSets() {
  // Each set gives its number, its screen file name and its questions; the other QuestionSet
  // members keep their default values.
  static const std::vector<QuestionSet> kSets = {
      {1, "ONE.DAT", SetOne()},
      {2, "TWO.DAT", SetTwo()},
      {3, "THREE.DAT", SetThree()},
  };
  return kSets;
}

}  // namespace lagoon
