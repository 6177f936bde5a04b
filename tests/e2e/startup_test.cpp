// The door started at the console as a sysop would: without a configuration, with one that
// names nothing, with a drop file it does not know, and in local mode. Each run must leave the
// terminal as it found it.
#include <signal.h>

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "door/files.h"
#include "door/lowlevel/local_console.h"
#include "session/startup_notice.h"
#include "tests/support/drop_file_samples.h"
#include "tests/support/pty_program.h"
#include "tests/support/screen.h"
#include "tests/support/socket_caller.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {
namespace {

constexpr int kWaitMs = 15000;
const char* const kBlock = "\u2588";

// The sysop's screen as the door left it, before the terminal was put back (which wipes the
// status rows).
std::unique_ptr<Screen> ScreenBeforeRestore(const PtyProgram& program) {
  std::string_view finishing = LocalConsole::FinishSequence();
  finishing.remove_suffix(1);  // the terminal turns the last LF into CR LF
  std::size_t finish = program.output().rfind(finishing);
  auto screen = std::make_unique<Screen>();
  screen->Feed(program.output().substr(0, finish));
  return screen;
}

void ExpectTerminalPutBack(const PtyProgram& program) {
  const std::string& output = program.output();
  std::size_t region = output.find("\x1b[1;23r");
  ASSERT_NE(region, std::string::npos);
  std::string_view finishing = LocalConsole::FinishSequence();
  finishing.remove_suffix(1);
  EXPECT_NE(output.find(finishing, region), std::string::npos);
  EXPECT_NE(output.find("\x1b[r", region), std::string::npos);
}

// Cells of the banner: every block lies inside its box, and there are plenty of them.
void ExpectBanner(const Screen& screen, int firstCol) {
  int blocks = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (screen.Cell(row, col).text != kBlock) continue;
      ++blocks;
      EXPECT_TRUE(row >= 8 && row <= 15 && col >= firstCol && col <= firstCol + 47)
          << row << "," << col;
      EXPECT_EQ(screen.Cell(row, col).fg, 12);
    }
  }
  EXPECT_GT(blocks, 100) << screen.Dump();
}

std::string HoursAndMinutes(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[6];
  std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
  return text;
}

TEST(Startup, WithoutAConfigurationTheDoorShowsTheBannerAndEnds) {
  TempFolder folder;
  PtyProgram door({{}, folder.path(), {}, false});
  ASSERT_TRUE(door.WaitFor("No Configuration file has been specified!", kWaitMs))
      << door.screen().Dump();
  door.Type("x");  // ends the pause
  EXPECT_EQ(door.WaitExit(kWaitMs), 0);
  auto screen = ScreenBeforeRestore(door);
  EXPECT_EQ(screen->Text(20, 20, 41), "No Configuration file has been specified!");
  EXPECT_EQ(screen->Text(21, 20, 36), "lagoon --help shows how to start it.");
  ExpectBanner(*screen, 20);
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
  ExpectTerminalPutBack(door);
}

TEST(Startup, AConfigurationNamingNoFileGoesToTheErrorTrap) {
  TempFolder folder;
  folder.Write("GATEPOST.ERR", "Gatepost: an earlier line\r\n");
  PtyProgram door({{"missing.cfg"}, folder.path(), {}, false});
  ASSERT_TRUE(door.WaitFor(std::string(kBlock) + kBlock, kWaitMs)) << door.screen().Dump();
  door.Type("x");  // ends the banner's pause
  ASSERT_TRUE(door.WaitFor("Aborting", kWaitMs)) << door.screen().Dump();
  door.Type("x");  // and the message's
  EXPECT_EQ(door.WaitExit(kWaitMs), 0);
  auto screen = ScreenBeforeRestore(door);
  ExpectBanner(*screen, 15);
  EXPECT_TRUE(screen->Contains("File not found  Aborting.......")) << screen->Dump();
  std::string log = folder.Read("GATEPOST.ERR");
  const std::string first = "Gatepost: an earlier line\r\n";
  ASSERT_EQ(log.rfind(first, 0), 0u);
  std::string added = log.substr(first.size());
  EXPECT_EQ(added.rfind("Gatepost: ERROR #  53  in Line 0  ON ", 0), 0u) << added;
  const std::string cause = "  missing.cfg: No such file or directory\r\n";
  const std::string fix =
      "  What to do: the first word of the command line names the door's "
      "configuration file, and the door looked for it at " +
      folder.path() +
      "/missing.cfg: put the configuration there, or give its path as the "
      "first word.\r\n";
  EXPECT_EQ(added.substr(added.find("\r\n") + 2), cause + fix) << "the line, its cause, the fix";
  EXPECT_TRUE(screen->Contains("What to do: the first word")) << screen->Dump();
  ExpectTerminalPutBack(door);
}

TEST(Startup, AnUnknownDropFileIsAConfigurationError) {
  TempFolder folder;
  folder.Write("lagoon.cfg", "/bbs/CALLINFO.TXT\r\nReef Board\r\nSam\r\nDiver\r\n");
  PtyProgram door({{"lagoon.cfg"}, folder.path(), {}, false});
  EXPECT_EQ(door.WaitExit(kWaitMs), 0);
  auto screen = ScreenBeforeRestore(door);
  EXPECT_TRUE(
      screen->Contains("Configuration error!  You must specify the path to one of the following:"))
      << screen->Dump();
  EXPECT_TRUE(screen->Contains("USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,"));
  EXPECT_TRUE(screen->Contains("DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS or"));
  EXPECT_TRUE(screen->Contains("DOOR32.SYS"));
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
  ExpectTerminalPutBack(door);
}

TEST(Startup, LocalModeDrawsTheStatusBar) {
  TempFolder folder(true);
  std::time_t started = std::time(nullptr);
  PtyProgram door({{"local"}, folder.path(), {}, false});
  Screen& screen = door.screen();
  ASSERT_TRUE(door.WaitFor("LAGOON QUIZ 1.00", kWaitMs)) << screen.Dump();
  door.Pump(300);
  std::time_t seen = std::time(nullptr);
  EXPECT_EQ(screen.Text(24, 1, 2), "1 ");
  EXPECT_EQ(screen.Cell(24, 1).fg, 14);
  EXPECT_EQ(screen.Cell(24, 1).bg, 4);
  EXPECT_EQ(screen.Text(24, 3, 13), "(LOCAL) SysOp");
  EXPECT_EQ(screen.Text(24, 31, 16), "LAGOON QUIZ 1.00");
  EXPECT_EQ(screen.Text(25, 71, 3), "999");
  EXPECT_EQ(screen.Text(25, 60, 9), "HOME=Help");
  EXPECT_EQ(screen.Text(25, 1, 1), "G");
  std::string clock = screen.Text(25, 75, 5);
  EXPECT_TRUE(clock == HoursAndMinutes(started) || clock == HoursAndMinutes(seen)) << clock;
  std::string called = screen.Text(24, 75, 5);
  EXPECT_TRUE(called == HoursAndMinutes(started) || called == HoursAndMinutes(seen)) << called;
  for (int col = 3; col <= 80; ++col) {
    EXPECT_EQ(screen.Cell(25, col).bg, 7) << col;
    EXPECT_EQ(screen.Cell(25, col).fg, 0) << col;
  }
  ::kill(door.pid(), SIGTERM);
  EXPECT_EQ(door.WaitExit(kWaitMs), 128 + SIGTERM);
  ExpectTerminalPutBack(door);
}

TEST(Startup, WithoutALocaleTheScreenStillShowsThePcCharacters) {
  TempFolder folder(true);
  PtyProgram door({{"LOCAL"}, folder.path(), {"LANG=C", "LC_ALL=C"}, false});
  ASSERT_TRUE(door.WaitFor("\u2554\u2550\u2550", kWaitMs)) << door.screen().Dump();
  ::kill(door.pid(), SIGTERM);
  EXPECT_EQ(door.WaitExit(kWaitMs), 128 + SIGTERM);
}

// Boards start a door in a folder of their own: its screens are found beside the configuration
// file, or in the folder GATEPOST_DATA names.
TEST(Startup, TheScreensAreFoundWhereverTheBoardStartsTheDoor) {
  TempFolder empty;
  TempFolder board(true);
  board.Write("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{1, "COM0:"}})));
  board.Write("lagoon.cfg", board.path() + "/DOOR.SYS\r\nReef Board\r\nSam\r\nDiver\r\n");
  struct Case {
    const char* what;
    ProgramOptions options;
  } cases[] = {
      {"beside the configuration", {{board.path() + "/lagoon.cfg"}, empty.path(), {}, false}},
      {"named by GATEPOST_DATA",
       {{"LOCAL"}, empty.path(), {std::string("GATEPOST_DATA=") + LAGOON_SCREENS_DIR}, false}},
  };
  for (const Case& c : cases) {
    PtyProgram door(c.options);
    ASSERT_TRUE(door.WaitFor("A trivia voyage across lagoons", kWaitMs))
        << c.what << door.screen().Dump();
    ASSERT_TRUE(door.WaitFor("M A I N   M E N U", kWaitMs)) << c.what << door.screen().Dump();
    EXPECT_EQ(door.output().find("File not found!"), std::string::npos) << c.what;
    ::kill(door.pid(), SIGTERM);
    EXPECT_EQ(door.WaitExit(kWaitMs), 128 + SIGTERM) << c.what;
  }
  EXPECT_EQ(empty.Read("GATEPOST.ERR"), "");
}

// A call that fails before the door has started tells the caller on the board's line, in one
// line, instead of dropping them back with nothing shown: on standard input/output and on a
// handed-over socket, for a configuration or a drop file that is not there and a drop file
// of no known kind.
TEST(Startup, ACallerOfACallThatCannotStartIsToldSo) {
  TempFolder folder;
  folder.Write("LAGOON.CFG", folder.path() + "/DOOR.SYS\r\nReef Board\r\nSam\r\nDiver\r\n");
  struct Case {
    std::vector<std::string> args;
    int error;
  } cases[] = {
      {{"MISSING.CFG", "STDIO"}, 53},
      {{"LAGOON.CFG", "STDIO", "DROPFILE:/nowhere/node1/DOOR32.SYS"}, 76},
      {{"LAGOON.CFG", "STDIO", "DROPFILE:" + folder.path() + "/CALLINFO.TXT"}, 64},
      {{"LAGOON.CFG", "DROPFILE:" + folder.path() + "/DOOR.SYS"}, 53},
  };
  for (const Case& c : cases) {
    ::unlink((folder.path() + "/GATEPOST.ERR").c_str());
    const bool stdio = c.args.size() > 1 && c.args[1] == "STDIO";
    SocketCaller caller;
    ProgramOptions options{
        .args = c.args, .folder = folder.path(), .env = {}, .callerOnTerminal = stdio};
    if (!stdio) options.args.push_back("SOCKET:" + std::to_string(caller.DoorEnd()));
    PtyProgram door(options);
    caller.LetGoOfDoorEnd();
    if (stdio) {
      EXPECT_TRUE(door.WaitFor(kCouldNotStartNotice, kWaitMs)) << door.screen().Dump();
    } else {
      EXPECT_TRUE(caller.WaitFor(door, kCouldNotStartNotice, kWaitMs)) << caller.screen().Dump();
    }
    EXPECT_EQ(door.WaitExit(kWaitMs), 0) << options.args.back();
    EXPECT_EQ(folder.Read("GATEPOST.ERR").rfind("Gatepost: ERROR #  " + std::to_string(c.error), 0),
              0u)
        << folder.Read("GATEPOST.ERR");
  }
}

// A console of 80x24, the usual default, would put the status bar over the text: the sysop is
// told the size the door needs. A local call ends there; a remote call goes on for the caller
// with the local display off.
TEST(Startup, ASmallConsoleIsToldTheSizeItNeeds) {
  TempFolder folder(true);
  const std::string now = HoursMinutes(MinuteOfDayNow());
  folder.Write("DOOR.SYS", JoinCrLf(WithLines(DoorSysSample(), {{44, now}})));
  folder.Write("LAGOON.CFG", folder.path() + "/DOOR.SYS\r\nReef Board\r\nSam\r\nDiver\r\n");
  struct Case {
    unsigned short columns, rows;
    bool remote;
  } cases[] = {{80, 24, false}, {79, 25, false}, {60, 20, true}};
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    const std::string message = "needs a terminal of at least 80x25; this one is " + size;
    SocketCaller caller;
    ProgramOptions options{.args = {"LOCAL"},
                           .folder = folder.path(),
                           .env = {},
                           .callerOnTerminal = false,
                           .columns = c.columns,
                           .rows = c.rows};
    if (c.remote) options.args = {"LAGOON.CFG", "SOCKET:" + std::to_string(caller.DoorEnd())};
    PtyProgram door(options);
    caller.LetGoOfDoorEnd();
    if (!c.remote) {
      EXPECT_EQ(door.WaitExit(kWaitMs), 0) << size;
      auto screen = ScreenBeforeRestore(door);
      EXPECT_EQ(screen->Row(1), "LAGOON QUIZ " + message) << screen->Dump();
      EXPECT_FALSE(screen->Contains("A trivia voyage")) << size;
      ExpectTerminalPutBack(door);
      continue;
    }
    ASSERT_TRUE(caller.WaitFor(door, "The Choice is Yours", kWaitMs)) << caller.screen().Dump();
    door.Pump(200);
    EXPECT_EQ(door.screen().Row(1), "LAGOON QUIZ " + message) << door.screen().Dump();
    EXPECT_EQ(door.screen().Row(2), "The call goes on with the local display off.");
    EXPECT_FALSE(door.screen().Contains("M A I N")) << door.screen().Dump();
    EXPECT_FALSE(door.screen().Contains("JOHN DOE")) << "no status bar";
    caller.Send("q");
    EXPECT_TRUE(caller.WaitClosed(door, 20000));
    EXPECT_EQ(door.WaitExit(kWaitMs), 0);
    ExpectTerminalPutBack(door);
  }
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

}  // namespace
}  // namespace gatepost::testing
