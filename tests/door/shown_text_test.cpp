// What a door says about itself reaches gatepost-sysop's terminal as glyphs, as the console
// shows text: no byte of it acts as a control, whatever the terminal's character set.
#include "door/seat/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace gatepost::testing {
namespace {

TEST(ShownOnTerminal, ControlsBecomeGlyphsOrStandIns) {
  struct Case {
    const char* what;
    std::string text;     // UTF-8, as the door sends it
    std::string onUtf8;   // on a UTF-8 terminal
    std::string onOther;  // on a terminal of another character set
  } cases[] = {
      {"plain text", "Ann Caller", "Ann Caller", "Ann Caller"},
      {"a PC letter on a byte of the C1 range", "Jürgen", "Jürgen", "J?rgen"},
      {"a PC letter above it", "Señor", "Señor", "Se\xa4or"},
      {"a glyph of a control byte", "☺", "?", "?"},
      {"C0 controls and DEL", "a\x1b]0;t\x07\x7f", "a←]0;t•⌂", "a<]0;t??"},
      {"C1 controls", "a\u009d0;t\u009c\u0085b", "a←]0;t←\\b", "a<]0;t<\\b"},
      {"raw C1 bytes, no UTF-8",
       "a\x9b"
       "2J",
       "a?2J", "a?2J"},
      {"a letter the PC set lacks", "€", "?", "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownOnTerminal(c.text, true), c.onUtf8) << c.what;
    EXPECT_EQ(ShownOnTerminal(c.text, false), c.onOther) << c.what;
  }
}

}  // namespace
}  // namespace gatepost::testing
