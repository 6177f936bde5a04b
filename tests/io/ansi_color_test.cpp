/*
 * Checks AnsiColor, which turns a PC foreground of 0 to 15 and a background of 0 to 7 into one
 * ANSI colour sequence, or into its foreground and background pieces, and how the door record's
 * ColorMode changes that. Each test starts from a reset door record with colour on.
 */
#include <gtest/gtest.h>

#include <string>

#include <gatepost/ansi_color.h>
#include <gatepost/door_record.h>

namespace gatepost {
namespace {

class AnsiColorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDoorRecord();
    // Set to -1 rather than 0 so colour stays on; the last test shows that only exactly 0 turns it
    // off.
    Door.ColorMode = -1;
  }
};

TEST_F(AnsiColorTest, MapsEveryPcColourPair) {
  // Foregrounds 8 to 15 repeat the colours of 0 to 7 with the "1;" (bold) prefix in place of "0;".
  const char* foreground[16] = {"[0;30;", "[0;34;", "[0;32;", "[0;36;", "[0;31;", "[0;35;",
                                "[0;33;", "[0;37;", "[1;30;", "[1;34;", "[1;32;", "[1;36;",
                                "[1;31;", "[1;35;", "[1;33;", "[1;37;"};
  const char* background[8] = {"40m", "44m", "42m", "46m", "41m", "45m", "43m", "47m"};
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      std::string fgPiece;
      std::string bgPiece;
      AnsiColor(fg, bg, fgPiece, bgPiece);
      EXPECT_EQ(fgPiece, std::string("\x1b") + foreground[fg]) << fg;
      EXPECT_EQ(bgPiece, background[bg]) << bg;
      // Every in-range pair joins to Esc plus nine characters, e.g. "\x1b[1;33;44m", so the size
      // is 10 each time.
      EXPECT_EQ(AnsiColor(fg, bg).size(), 10u);
    }
  }
}

TEST_F(AnsiColorTest, OutOfRangeColoursGiveWhiteOnBlack) {
  struct Case {
    int fg, bg;
    const char* sequence;
  } cases[] = {{16, 0, "\x1b[1;37;40m"}, {31, 1, "\x1b[1;37;44m"}, {-1, 0, "\x1b[1;37;40m"},
               {7, 8, "\x1b[0;37;40m"},  {7, -1, "\x1b[0;37;40m"}, {14, 1, "\x1b[1;33;44m"}};
  // Each side falls back on its own: a foreground out of range becomes bold white while a valid
  // background is kept (31,1 gives 44m), and a background out of range becomes black while the
  // foreground is kept (7,8 gives "0;37;40m").
  for (const Case& c : cases)
    EXPECT_EQ(AnsiColor(c.fg, c.bg), c.sequence) << c.fg << "," << c.bg;
}

TEST_F(AnsiColorTest, ACallerWithoutColourAlwaysGetsWhiteOnBlack) {
  Door.ColorMode = 0;
  // With colour off, both arguments are ignored and every pair gives bold white on black.
  EXPECT_EQ(AnsiColor(4, 2), "\x1b[1;37;40m");
  EXPECT_EQ(AnsiColor(0, 7), "\x1b[1;37;40m");
  // Only exactly 0 turns colour off.
  Door.ColorMode = 1;
  EXPECT_EQ(AnsiColor(4, 2), "\x1b[0;31;42m");
}

}  // namespace
}  // namespace gatepost
