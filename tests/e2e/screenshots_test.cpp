// The README's pictures of the caller's screens cannot go stale: each screen is compared, as a
// terminal shows its text, with the text file tools/screenshots wrote beside its picture
// (docs/screens/NAME.txt). A changed screen fails here until both are rendered again.
// With GATEPOST_SCREENSHOTS naming a folder, the test writes there what it saw instead:
// NAME.txt, and NAME.ans, the caller's bytes since the screen was last cleared, for ansilove.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/pty_program.h"

namespace gatepost::testing {
namespace {

constexpr int kWaitMs = 15000;
constexpr const char* kClear = "\x1b[2J";

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The screen's text: 25 rows, trailing blanks removed, each ending in a newline.
std::string ScreenText(const Screen& screen) {
  std::string text;
  for (int row = 1; row <= 25; ++row)
    text += screen.Row(row) + "\n";
  return text;
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* target = std::getenv("GATEPOST_SCREENSHOTS");
    rendering_ = target != nullptr && *target != '\0';
    if (rendering_) target_ = target;
    folder_.Write("lagoon.cfg", ReadText(std::string(LAGOON_SAMPLE_BOARD_DIR) + "/lagoon.cfg"));
  }

  // A remote call as a board starts it, the caller's terminal showing the PC characters; the
  // sample board's DOOR.SYS as it comes.
  std::unique_ptr<PtyProgram> Call() {
    folder_.Write("DOOR.SYS", ReadText(std::string(LAGOON_SAMPLE_BOARD_DIR) + "/DOOR.SYS"));
    return std::make_unique<PtyProgram>(ProgramOptions{.args = {"lagoon.cfg", "STDIO", "CP437"},
                                                       .folder = folder_.path(),
                                                       .env = {},
                                                       .callerOnTerminal = true,
                                                       .callerAnswers = true});
  }

  // Once the screen shows `text`: the screen matches its committed text (given time to be
  // drawn whole), or, when rendering, is written out as it stands once the door is quiet.
  void Capture(PtyProgram& call, const std::string& name, const std::string& text) {
    ASSERT_TRUE(call.WaitFor(text, kWaitMs)) << name << call.screen().Dump();
    if (rendering_) {
      std::size_t seen = call.output().size();
      do {
        seen = call.output().size();
        call.Pump(500);
      } while (call.output().size() != seen);
      const std::string& output = call.output();
      const std::size_t cleared = output.rfind(kClear);
      std::ofstream(target_ + "/" + name + ".ans", std::ios::binary)
          << output.substr(cleared == std::string::npos ? 0 : cleared);
      std::ofstream(target_ + "/" + name + ".txt", std::ios::binary) << ScreenText(call.screen());
      return;
    }
    const std::string committed =
        ReadText(std::string(LAGOON_SCREENSHOTS_DIR) + "/" + name + ".txt");
    ASSERT_FALSE(committed.empty()) << "docs/screens/" << name << ".txt: run tools/screenshots";
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (ScreenText(call.screen()) != committed && std::chrono::steady_clock::now() < end) {
      call.Pump(100);
    }
    EXPECT_EQ(ScreenText(call.screen()), committed)
        << "docs/screens/" << name << " no longer shows this screen: run tools/screenshots";
  }

  TempFolder folder_{true};
  bool rendering_ = false;
  std::string target_;
};

TEST_F(Screenshots, TheCallersScreensAreTheOnesTheReadmeShows) {
  auto call = Call();
  Capture(*call, "title", "A trivia voyage");
  Capture(*call, "menu", "The Choice is Yours");
  call->Type("1");
  ASSERT_TRUE(call->WaitFor("Take a Guess", kWaitMs)) << call->screen().Dump();
  call->Type("d");
  Capture(*call, "question", "Correct!");
  call->Type("q");

  call = Call();
  ASSERT_TRUE(call->WaitFor("The Choice is Yours", kWaitMs)) << call->screen().Dump();
  call->Type("h");
  Capture(*call, "help", "to Continue");
}

}  // namespace
}  // namespace gatepost::testing
