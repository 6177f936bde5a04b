// The one-liner wall played as a board runs it, on DOOR.SYS and on DOOR32.SYS, and with
// several nodes posting at once into one wall. CI plays the same calls on the example built
// against an installed toolkit, named by ONELINERS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "door/files.h"
#include "tests/support/drop_file_samples.h"
#include "tests/support/pty_program.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

// The ONELINERS variable wins only when it is set and not empty; otherwise the binary path fixed
// at build time is used.
std::string OnelinersBinary() {
  const char* other = std::getenv("ONELINERS");
  return other != nullptr && *other != '\0' ? other : ONELINERS_BINARY;
}

// A DOOR32.SYS for the caller on standard input/output, with a handle and a node.
std::string Door32Sys(const std::string& handle, int node) {
  // The handle becomes the seventh line and the node number the eleventh and last, each line
  // ending in a newline.
  return "2\n-1\n38400\nReef BBS\n17\nAnn Caller\n" + handle + "\n110\n45\n1\n" +
         std::to_string(node) + "\n";
}

// A node's folder: its drop file and the configuration naming it. The wall lies in `wall`.
struct Node {
  // WALL.CFG's first line is the drop file's full path inside this node's own folder. Only
  // GATEPOST_DATA points at the shared wall, so every Node built with the same `wall` reads and
  // appends the same ONELINER.DAT.
  Node(const std::string& dropFile, const std::string& text, const std::string& wall, bool utf8) {
    folder.Write(dropFile, text);
    folder.Write("WALL.CFG", folder.path() + "/" + dropFile + "\nReef BBS\nSam\nSysop\n");
    door = std::make_unique<PtyProgram>(ProgramOptions{.args = {"WALL.CFG", "STDIO"},
                                                       .folder = folder.path(),
                                                       .env = {"GATEPOST_DATA=" + wall},
                                                       .callerOnTerminal = true,
                                                       .utf8Caller = utf8,
                                                       .callerAnswers = true},
                                        OnelinersBinary());
  }
  // Declared before `door`, so it is destroyed after it: the door program is torn down before its
  // folder goes away.
  TempFolder folder;
  std::unique_ptr<PtyProgram> door;
};

// Splits on '\n' and drops any text after the last newline. An empty string gives no lines, and
// "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(Oneliners, ADoorSysCallerAddsALineAndGoesBackToTheBoard) {
  TempFolder wall;
  Node node("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{1, "COM1:"}, {2, "9600"}})),
            wall.path(), false);
  PtyProgram& door = *node.door;
  ASSERT_TRUE(door.WaitFor("Nobody has written on the wall yet.")) << door.screen().Dump();
  ASSERT_TRUE(door.WaitFor("minutes left")) << door.screen().Dump();
  door.Type("a");
  ASSERT_TRUE(door.WaitFor("Your line:")) << door.screen().Dump();
  // Sixty-five characters: the line takes sixty and waits for Enter.
  door.Type("The |09reef| at low tide ~ " + std::string(38, 'x') + "\r");
  // The prefix is 27 characters, so typing it with 38 x's gives 65 characters, and the wall keeps
  // 27 + 33 = 60. Pipe codes such as |09 are stored as typed.
  const std::string kept = "The |09reef| at low tide ~ " + std::string(33, 'x');
  ASSERT_TRUE(door.WaitFor(": " + kept)) << door.screen().Dump();
  door.Type("q");
  ASSERT_TRUE(door.WaitFor("Thank you for using ONE-LINER WALL")) << door.screen().Dump();
  EXPECT_EQ(door.WaitExit(), 0) << door.screen().Dump();
  // Each stored line is the writer's name, a tab, then the text, so everything after the first tab
  // must equal the kept text.
  const std::vector<std::string> lines = LinesOf(wall.Read("ONELINER.DAT"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].find('\t') + 1), kept);
  // An empty error log shows the call raised no error along the way.
  EXPECT_EQ(node.folder.Read("GATEPOST.ERR"), "");
}

TEST(Oneliners, ADoor32CallerWritesUnderTheHandleInEitherCharacterSet) {
  // Each pass starts from a fresh wall and a fresh node, so the two character sets do not share
  // any state.
  for (const bool utf8 : {false, true}) {
    TempFolder wall;
    // The seeded line must be listed as "Bo: first!" before the caller adds anything.
    wall.Write("ONELINER.DAT", "Bo\tfirst!\n");
    Node node("DOOR32.SYS", Door32Sys("Annie", 2), wall.path(), utf8);
    PtyProgram& door = *node.door;
    ASSERT_TRUE(door.WaitFor("Bo: first!")) << door.screen().Dump();
    door.Type("A");
    ASSERT_TRUE(door.WaitFor("Your line:")) << door.screen().Dump();
    // In CP437, byte 0x82 is é. In UTF-8 the check mark has no CP437 form, so it is shown and
    // stored as "?".
    door.Type(utf8 ? "Caf\xc3\xa9 \xe2\x9c\x93\r" : "Caf\x82 ok\r");
    const std::string shown = utf8 ? "Annie: Café ?" : "Annie: Café ok";
    ASSERT_TRUE(door.WaitFor(shown)) << door.screen().Dump();
    door.Type("Q");
    EXPECT_EQ(door.WaitExit(), 0) << door.screen().Dump();
    // The file holds é as UTF-8 whichever set the caller used.
    EXPECT_EQ(wall.Read("ONELINER.DAT"),
              std::string("Bo\tfirst!\nAnnie\tCaf\xc3\xa9 ") + (utf8 ? "?" : "ok") + "\n");
  }
}

TEST(Oneliners, SeveralNodesPostingAtOnceLoseNoLine) {
  constexpr int kNodes = 4;
  constexpr int kRounds = 5;
  TempFolder wall;
  std::vector<std::unique_ptr<Node>> nodes;
  // Node n posts as "Noden" on node n, and all four nodes share one wall folder.
  for (int n = 1; n <= kNodes; ++n) {
    nodes.push_back(std::make_unique<Node>("DOOR32.SYS", Door32Sys("Node" + std::to_string(n), n),
                                           wall.path(), false));
  }
  std::vector<std::string> expected;
  for (int round = 1; round <= kRounds; ++round) {
    for (auto& node : nodes) {
      // Every node is at the menu before any of them asks to add a line.
      ASSERT_TRUE(node->door->WaitFor("[A]dd a line")) << node->door->screen().Dump();
      node->door->Type("a");
    }
    for (auto& node : nodes) {
      ASSERT_TRUE(node->door->WaitFor("Your line:")) << node->door->screen().Dump();
    }
    // Every node sends its line before any is looked at: the posts meet.
    for (int n = 1; n <= kNodes; ++n) {
      const std::string text = "round " + std::to_string(round) + " from " + std::to_string(n);
      nodes[static_cast<std::size_t>(n - 1)]->door->Type(text + "\r");
      expected.push_back("Node" + std::to_string(n) + "\t" + text);
    }
    // Each node must show its own post before the next round starts.
    for (int n = 1; n <= kNodes; ++n) {
      PtyProgram& door = *nodes[static_cast<std::size_t>(n - 1)]->door;
      const std::string posted = "Node" + std::to_string(n) + ": round " + std::to_string(round) +
                                 " from " + std::to_string(n);
      ASSERT_TRUE(door.WaitFor(posted)) << door.screen().Dump();
    }
  }
  for (auto& node : nodes) {
    node->door->Type("q");
    EXPECT_EQ(node->door->WaitExit(), 0) << node->door->screen().Dump();
    EXPECT_EQ(node->folder.Read("GATEPOST.ERR"), "");
  }
  // Appends that happen at the same time land in no fixed order, so both lists are sorted. The
  // check is then that all 20 lines (4 nodes × 5 rounds) are present, each exactly once.
  std::vector<std::string> found = LinesOf(wall.Read("ONELINER.DAT"));
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace gatepost::testing
