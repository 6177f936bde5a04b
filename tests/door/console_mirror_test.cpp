#include <gtest/gtest.h>

#include <string>

#include "door/lowlevel/cp437.h"
#include "door/lowlevel/local_console.h"
#include "tests/support/captured_console.h"
#include "tests/support/recording_mirror.h"

namespace gatepost::testing {
namespace {

// The console draws in UTF-8 and a terminal of another character set gets the stand-ins it
// always got: every byte's glyph comes back as that byte's stand-in.
TEST(ConsoleMirror, EveryGlyphBecomesItsStandInForATerminalWithoutUtf8) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto pc = static_cast<unsigned char>(byte);
    EXPECT_EQ(Utf8GlyphsToStandIns(Cp437Glyph(pc)), Cp437StandIn(pc)) << byte;
  }
  EXPECT_EQ(Utf8GlyphsToStandIns("\x1b[1;1H\r\n\a"), "\x1b[1;1H\r\n\a");
}

TEST(ConsoleMirror, GetsTheDrawingInUtf8WhateverTheTerminalShows) {
  for (bool utf8 : {true, false}) {
    std::string terminal;
    CapturedConsole console(terminal, utf8);
    RecordingMirror mirror;
    console.SetMirror(&mirror);
    console.WriteText("\x01\xdb");
    console.WriteCells(24, 1, "\x18", 0x70);
    EXPECT_NE(mirror.drawn.find("☺█"), std::string::npos) << utf8;
    EXPECT_NE(mirror.drawn.find("↑"), std::string::npos) << utf8;
    EXPECT_EQ(terminal.find("☺█") != std::string::npos, utf8);
    EXPECT_EQ(terminal.find("?\xdb") != std::string::npos, !utf8);
  }
}

// A door without a terminal of the sysop's still draws, for the terminals that attach.
TEST(ConsoleMirror, AConsoleWithoutATerminalDrawsForItsMirror) {
  LocalConsole console;
  EXPECT_FALSE(console.Drawn());
  RecordingMirror mirror;
  console.SetMirror(&mirror);
  EXPECT_TRUE(console.Drawn());
  EXPECT_FALSE(console.Present());
  console.MoveCursor(5, 7);
  console.Write("Ahoy");
  EXPECT_NE(mirror.drawn.find("\x1b[5;7HAhoy"), std::string::npos) << mirror.drawn;
  EXPECT_EQ(console.CursorCol(), 11);
}

// Taken away, the mirror gets nothing; given back, the console starts its stream afresh: a
// sequence begun before is not finished by the next text, and the window is told again.
TEST(ConsoleMirror, AMirrorGivenBackAfterNobodyLookedStartsAfresh) {
  LocalConsole console;
  RecordingMirror mirror;
  console.SetMirror(&mirror);
  console.Write("Ahoy\x1b[3");
  console.SetMirror(nullptr);
  EXPECT_FALSE(console.Drawn());
  console.Write("1mUnseen");
  mirror.drawn.clear();
  console.SetMirror(&mirror);
  EXPECT_EQ(mirror.drawn.rfind("\x1b[1;23r", 0), 0u) << mirror.drawn;
  mirror.drawn.clear();
  console.Write("4mSeen");
  EXPECT_EQ(mirror.drawn, "4mSeen");
}

}  // namespace
}  // namespace gatepost::testing
