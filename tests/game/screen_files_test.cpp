// The screen files are CP437 ANSI art that ShowFile sends line by line: each fits the screen
// above the menu prompt and the status rows, and none would be taken for an animation.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lagoon {
namespace {

// The file is read in binary, so CR LF bytes survive. A file that cannot be opened gives an empty
// string, which the first assertion of the test catches.
std::string ReadScreenFile(const std::string& name) {
  std::ifstream in(std::string(LAGOON_SCREENS_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Lines are split on CR LF only. A trailing CR LF adds no empty line, but a final unterminated
// part is kept: "a\r\nb" gives a and b, while "a\r\n" gives only a.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = bytes.find("\r\n"); end != std::string::npos;
       end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// The characters that take a cell: escape sequences removed.
std::string Visible(const std::string& line) {
  std::string visible;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // An ESC followed by '[' is skipped together with every byte up to its final byte in '@'..'~'.
    // The loop's ++i passes over that final byte. A lone ESC stays visible and then fails the
    // control-byte check.
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      i += 2;
      while (i < line.size() && !(line[i] >= '@' && line[i] <= '~'))
        ++i;
      continue;
    }
    visible += line[i];
  }
  return visible;
}

class ScreenFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenFileTest, IsColouredArtOfAtMostTwentyLinesOfEightyColumns) {
  const std::string bytes = ReadScreenFile(GetParam());
  ASSERT_FALSE(bytes.empty());
  // The last line must end in CR LF, so Lines leaves no unterminated part.
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto lines = Lines(bytes);
  EXPECT_LE(lines.size(), 20u);
  EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
  EXPECT_EQ(bytes.find("[s"), std::string::npos);
  bool boxDrawing = false;
  bool colour = false;
  for (const std::string& line : lines) {
    const std::string visible = Visible(line);
    EXPECT_LE(visible.size(), 80u) << visible;
    for (char c : visible) {
      EXPECT_GE(static_cast<unsigned char>(c), 32) << "a control byte in " << visible;
      if (c == '\xc9' || c == '\xcd' || c == '\xba') boxDrawing = true;
    }
    // A line counts as coloured when it has a sequence starting with reset, bold and a foreground
    // colour.
    if (line.find("\x1b[0;1;3") != std::string::npos) colour = true;
  }
  EXPECT_TRUE(boxDrawing);
  EXPECT_TRUE(colour);
}

INSTANTIATE_TEST_SUITE_P(Files, ScreenFileTest,
                         ::testing::Values("RESOURCE.DAT", "MENU.DAT", "ONE.DAT", "TWO.DAT",
                                           "THREE.DAT", "H.DAT", "HELP.DAT", "Q.DAT"));

TEST(MenuScreenFile, LeavesRowTwentyFreeForThePrompt) {
  const auto lines = Lines(ReadScreenFile("MENU.DAT"));
  // The menu needs at least 19 lines. A 20th line, if present, must show nothing, since row 20
  // holds the prompt.
  ASSERT_GE(lines.size(), 19u);
  if (lines.size() >= 20) {
    EXPECT_EQ(Visible(lines[19]), "");
  }
  const std::string menu = Visible(ReadScreenFile("MENU.DAT"));
  for (const char* key : {"[1]", "[2]", "[3]", "[H]", "[S]", "[Q]"}) {
    EXPECT_NE(menu.find(key), std::string::npos) << key;
  }
  EXPECT_NE(menu.find("Press 1, 2, 3, H, S or Q"), std::string::npos);
}

}  // namespace
}  // namespace lagoon
