// Text from outside the door (a name from the drop file on the status bar and in a line for
// the caller, the caller's typing, a screen file) never reaches the sysop's terminal as a
// control sequence, whatever the locale's character set: control bytes show as their PC
// glyphs on UTF-8 and as stand-ins elsewhere. The caller gets the bytes unchanged.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/show_file.h>
#include <gatepost/status_line.h>

#include "door/lowlevel/cp437.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_terminal.h"
#include "tests/support/door_test.h"
#include "tests/support/foreign_controls.h"

namespace gatepost::testing {
namespace {

// A window title, a clipboard write, a terminal reset, a device report, a DCS query, the C1
// forms of CSI and OSC, a screen clear and the other screen.
const std::string kHostile =
    "\x1b]0;owned\a\x1b]52;c;b3duZWQ=\a\x1b"
    "c\x1b[6n\x1bP$q\x1b\\\x9b"
    "6n\x9d"
    "0;t\a\x1b[2J\x1b[?1049h";
// C1 controls a caller can type (next line, reverse index, tab set).
const std::string kTypedControls = "\x85\x8d\x88";

struct Locale {
  const char* codeset;
  bool glyphs;
};
constexpr Locale kLocales[] = {{"UTF-8", true}, {"ISO-8859-1", false}, {"ANSI_X3.4-1968", true}};

// The text as the console shows it on such a terminal.
std::string ShownAsText(std::string_view bytes, bool glyphs) {
  std::string shown;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    shown += glyphs ? Cp437Glyph(byte) : Cp437StandIn(byte);
  }
  return shown;
}

class OutsideTextOnConsole : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    StartHourLongRemoteCall();
  }

  // The sysop's terminal in a locale of this character set.
  void UseTerminalOf(const Locale& locale) {
    shown.clear();
    terminal = std::make_unique<CapturedConsole>(shown, CodesetShowsUtf8(locale.codeset));
    UseConsole(terminal.get());
    line->sent.clear();
  }

  std::unique_ptr<CapturedConsole> terminal;
  std::string shown;
};

TEST_F(OutsideTextOnConsole, NoControlSequenceReachesTheSysopInAnyLocale) {
  WriteFile("HOSTILE.DAT", "title\r\n" + kHostile + "\r\nend\r\n");
  for (const Locale& locale : kLocales) {
    SCOPED_TRACE(locale.codeset);
    EXPECT_EQ(CodesetShowsUtf8(locale.codeset), locale.glyphs);

    UseTerminalOf(locale);
    Door.UserName = kHostile;
    StatusLine(kStatusFull);
    EXPECT_EQ(ForeignControls(shown, locale.glyphs, false), "") << "status bar";
    EXPECT_NE(shown.find(ShownAsText(Door.UserName.substr(0, 20), locale.glyphs)),
              std::string::npos)
        << "status bar";

    UseTerminalOf(locale);
    Display("Thanks for calling, " + kHostile + "!", 10, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(ForeignControls(shown, locale.glyphs, false), "") << "a line for the caller";
    EXPECT_NE(shown.find(ShownAsText(kHostile, locale.glyphs)), std::string::npos);
    EXPECT_NE(line->sent.find("calling, " + kHostile + "!"), std::string::npos)
        << "the caller gets the bytes unchanged";

    UseTerminalOf(locale);
    Door.HighAsciiInput = 1;
    TypeRemote("ok" + kTypedControls + "\r");
    GetInput(20, 0, 10, 0);
    EXPECT_EQ(Door.InputText, "ok" + kTypedControls);
    EXPECT_EQ(ForeignControls(shown, locale.glyphs, false), "") << "the caller's typing";
    for (char typed : kTypedControls)
      EXPECT_NE(line->sent.find(typed), std::string::npos) << "echoed to the caller as typed";

    UseTerminalOf(locale);
    ShowFile("HOSTILE.DAT", 0, 0);
    EXPECT_EQ(ForeignControls(shown, locale.glyphs, true), "") << "a screen file";
    EXPECT_NE(shown.find("end"), std::string::npos);
    EXPECT_NE(line->sent.find(kHostile + '\0'), std::string::npos);
  }
}

}  // namespace
}  // namespace gatepost::testing
