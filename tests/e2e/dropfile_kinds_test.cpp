// Every text drop file, as the boards that write them run the door: the board leaves its file
// and the configuration naming it, starts the door with the sysop's console on a terminal and
// the caller either on a handed-over socket or (a local logon) at the console, and expects
// its file back as it wrote it but for the time lines, or untouched for the kinds without a
// writer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "door/files.h"
#include "tests/support/drop_file_samples.h"
#include "tests/support/pty_program.h"
#include "tests/support/screen.h"
#include "tests/support/socket_caller.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {
namespace {

constexpr const char* kMenuPrompt = "The Choice is Yours";
constexpr const char* kColourQuestion = "switch to Color";

using Lines = DropFileLines;
using Files = std::map<std::string, Lines>;

// A board's files for one call, and what it should find in them afterwards.
struct Board {
  std::string dropFile;  // as the configuration names it
  Files files;
  std::string statusWho;  // "(rate) name" as the sysop's status bar shows the caller
  // The files after a call that left `remaining` minutes and had used `used` since it began.
  std::function<Files(int remaining, int used)> after;
  int minutesLeft = 45;        // what the files allow the caller
  bool asksForColour = false;  // the file says nothing of colour, so the game asks
};

Files Unchanged(const Files& files) {
  return files;
}

// The board's sample for a caller on COM1 at 9600, or at the console.
Lines DoorSysLines(bool remote, const std::string& timeOfCall) {
  return WithLines(DoorSysSample(), {{1, remote ? "COM1:" : "COM0:"},
                                     {2, remote ? "9600" : "0"},
                                     {15, "50"},
                                     {38, "N"},
                                     {44, timeOfCall}});
}

Board DoorSysBoard(bool remote, const std::string& timeOfCall) {
  Lines board = DoorSysLines(remote, timeOfCall);
  return {"DOOR.SYS",
          {{"DOOR.SYS", board}},
          remote ? "(9600) JOHN DOE" : "(LOCAL) JOHN DOE",
          [board](int remaining, int) {
            Lines written = board;
            written[17] = std::to_string(remaining * 60);
            written[18] = std::to_string(remaining);
            return Files{{"DOOR.SYS", written}};
          }};
}

Board CallInfoBoard(bool remote, const std::string& timeOfCall) {
  Lines board = WithLines(CallInfoSample(), {{2, remote ? "3" : "5"},
                                             {3, "SPRINGFIELD"},
                                             {5, "45"},
                                             {9, "0"},
                                             {11, timeOfCall + " 01/15/94"},
                                             {28, remote ? "REMOTE" : "LOCAL"},
                                             {33, "V.42"},
                                             {35, "1"}});
  return {"CALLINFO.BBS",
          {{"CALLINFO.BBS", board}},
          remote ? "(9600) JOHN DOE" : "(LOCAL) JOHN DOE",
          [board](int remaining, int used) {
            Lines written = board;
            written[4] = std::to_string(remaining);
            written[8] = std::to_string(used);
            return Files{{"CALLINFO.BBS", written}};
          }};
}

Board ChainTxtBoard(bool remote, const std::string&) {
  Lines board = {"7",    "SPARKY",     "JOHN DOE",  "",           "33",
                 "M",    "0",          "01/15/94",  "80",         "24",
                 "50",   "0",          "0",         "1",          remote ? "1" : "0",
                 "2700", "C:\\GFILES", "C:\\DATA",  "940115.LOG", remote ? "9600" : "KB",
                 "1",    "LAGOON BBS", "THE SYSOP", "50400",      "125",
                 "1024", "12",         "2048",      "34",         "8N1"};
  Files files = {{"CHAIN.TXT", board}};
  return {"CHAIN.TXT", files, remote ? "(9600) JOHN DOE" : "(LOCAL) JOHN DOE",
          [files](int, int) { return Unchanged(files); }};
}

Board DorInfoBoard(bool remote, const std::string&) {
  Lines board = {"LAGOON BBS ",
                 "SYSOP",
                 "JONES",
                 remote ? "COM1" : "COM0",
                 remote ? "9600 BAUD,N,8,1" : "0 BAUD,N,8,1",
                 "0",
                 "JOHN",
                 "DOE",
                 "SPRINGFIELD",
                 "1",
                 "50",
                 "45"};
  return {"DORINFO1.DEF",
          {{"DORINFO1.DEF", board}},
          remote ? "(9600) JOHN DOE" : "(LOCAL) JOHN DOE",
          [board](int remaining, int) {
            Lines written = board;
            written[11] = std::to_string(remaining);
            return Files{{"DORINFO1.DEF", written}};
          }};
}

Board SfDoorsBoard(bool remote, const std::string&) {
  Lines board = {"7",
                 "JOHN DOE",
                 "SECRET",
                 "JOHN",
                 remote ? "9600" : "0",
                 "1",
                 "45",
                 "1200",
                 "C:\\SF",
                 "TRUE",
                 "50",
                 "12",
                 "34",
                 "0",
                 "50400",
                 "2700",
                 "FALSE",
                 "FALSE",
                 "FALSE",
                 "FALSE",
                 "FALSE",
                 "FALSE",
                 "FALSE",
                 "1",
                 "0",
                 "3",
                 "5",
                 "100",
                 "1024",
                 "2048",
                 "217-555-0100",
                 "SPRINGFIELD"};
  return {"SFDOORS.DAT",
          {{"SFDOORS.DAT", board}},
          remote ? "(9600) JOHN DOE" : "(LOCAL) JOHN DOE",
          [board](int remaining, int) {
            Lines written = board;
            written[6] = std::to_string(remaining);
            return Files{{"SFDOORS.DAT", written}};
          }};
}

// USERINFO.DAT names the caller, the time of call and 20 minutes; the DOOR.SYS beside it is
// the one written back, with the time left of those 20 minutes.
Board UserInfoBoard(bool remote, const std::string& timeOfCall) {
  Lines doorSys = DoorSysLines(remote, "00:01");
  doorSys[9] = "SOMEONE ELSE";
  Lines userInfo = {"JANE ROE", remote ? "9600" : "LOCAL",
                    "N",        "N",
                    "N",        timeOfCall + " 01/15/94",
                    "0",        "20",
                    "X",        "3",
                    "4",        "Z",
                    "5",        "C",
                    "ALIAS2",   "N",
                    "1000",     "2000",
                    "01/12/94"};
  return {"USERINFO.DAT",
          {{"DOOR.SYS", doorSys}, {"USERINFO.DAT", userInfo}},
          remote ? "(9600) JANE ROE" : "(LOCAL) JANE ROE",
          [doorSys, userInfo](int remaining, int) {
            Lines written = doorSys;
            written[17] = std::to_string(remaining * 60);
            written[18] = std::to_string(remaining);
            return Files{{"DOOR.SYS", written}, {"USERINFO.DAT", userInfo}};
          },
          20};
}

Board GtUserBoard(bool remote, const std::string& timeOfCall) {
  std::string rates = remote ? "19200,9600" : "LOCAL";
  Files files = {
      {"GTUSER.BBS", {"A JOHN DOE 5551234 " + rates + " ANSI 01/15/94 60 45 X " + timeOfCall}}};
  return {"GTUSER.BBS", files, remote ? "(9600) JOHN DOE" : "(LOCAL) JOHN DOE",
          [files](int, int) { return Unchanged(files); }};
}

Board TriBbsBoard(bool remote, const std::string&) {
  Lines board = {"7",
                 "JOHN DOE",
                 "SECRET",
                 "50",
                 "N",
                 "N",
                 "45",
                 "217-555-0100",
                 "SPRINGFIELD",
                 "04/01/70",
                 "1",
                 "1",
                 remote ? "9600" : "0",
                 remote ? "38400" : "0",
                 "N",
                 "N",
                 "LAGOON BBS",
                 "MARY SMITH"};
  return {"TRIBBS.SYS",
          {{"TRIBBS.SYS", board}},
          remote ? "(9600) JOHN DOE" : "(LOCAL) JOHN DOE",
          [board](int remaining, int) {
            Lines written = board;
            written[6] = std::to_string(remaining);
            return Files{{"TRIBBS.SYS", written}};
          },
          45,
          true};
}

struct Call {
  const char* kind;
  Board (*board)(bool remote, const std::string& timeOfCall);
  bool remote;

  std::string Name() const { return std::string(kind) + (remote ? "Remote" : "Local"); }
};

// Runs read by their kind and where the caller sits, in the test list and in failures.
void PrintTo(const Call& call, std::ostream* out) {
  *out << call.Name();
}

class DropFileKindRun : public ::testing::TestWithParam<Call> {
 protected:
  void WriteBoard(const Board& board) {
    for (const auto& [name, lines] : board.files)
      folder.Write(name, JoinCrLf(lines));
    folder.Write("LAGOON.CFG",
                 folder.path() + "/" + board.dropFile + "\r\nLagoon Board\r\nSam\r\nSysop\r\n");
  }

  // Every pair of minutes left and used that the call's length allows.
  bool FilesMatch(const Board& board, int elapsed, std::string& found) {
    found.clear();
    for (const auto& [name, lines] : board.files)
      found += name + ":\n" + folder.Read(name);
    for (int spent = 0; spent <= elapsed; ++spent) {
      for (int used = 0; used <= elapsed; ++used) {
        bool all = true;
        for (const auto& [name, lines] : board.after(board.minutesLeft - spent, used)) {
          all = all && folder.Read(name) == JoinCrLf(lines);
        }
        if (all) return true;
      }
    }
    return false;
  }

  TempFolder folder{true};
};

TEST_P(DropFileKindRun, PlaysToQuitAndLeavesTheDropFileTheBoardExpects) {
  const Call& call = GetParam();
  const int startMinute = MinuteOfDayNow();
  const Board board = call.board(call.remote, HoursMinutes(startMinute));
  WriteBoard(board);

  SocketCaller caller;
  std::vector<std::string> args = {"LAGOON.CFG"};
  if (call.remote) args.push_back("SOCKET:" + std::to_string(caller.DoorEnd()));
  PtyProgram door({.args = args, .folder = folder.path(), .env = {}});
  caller.LetGoOfDoorEnd();
  // The caller's screen and keys: the socket's far end, or the console for a local logon.
  auto shows = [&](const char* text) {
    return call.remote ? caller.WaitFor(door, text, 20000) : door.WaitFor(text, 20000);
  };
  auto type = [&](const char* keys) { call.remote ? caller.Send(keys) : door.Type(keys); };
  auto seen = [&] { return (call.remote ? caller.screen() : door.screen()).Dump(); };

  if (board.asksForColour) {
    ASSERT_TRUE(shows(kColourQuestion)) << seen();
    type("Y");
  }
  ASSERT_TRUE(shows(kMenuPrompt)) << seen();
  door.Pump(300);
  EXPECT_NE(door.screen().Row(24).find(board.statusWho), std::string::npos) << door.screen().Dump();
  type("Q");
  ASSERT_EQ(door.WaitExit(20000), 0) << door.screen().Dump();

  int elapsed = MinutesSince(startMinute);
  std::string found;
  EXPECT_TRUE(FilesMatch(board, elapsed, found)) << found;
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

INSTANTIATE_TEST_SUITE_P(
    TextKinds, DropFileKindRun,
    ::testing::Values(Call{"DoorSys", DoorSysBoard, false}, Call{"DoorSys", DoorSysBoard, true},
                      Call{"CallInfo", CallInfoBoard, false}, Call{"CallInfo", CallInfoBoard, true},
                      Call{"ChainTxt", ChainTxtBoard, false}, Call{"ChainTxt", ChainTxtBoard, true},
                      Call{"DorInfo", DorInfoBoard, false}, Call{"DorInfo", DorInfoBoard, true},
                      Call{"SfDoors", SfDoorsBoard, false}, Call{"SfDoors", SfDoorsBoard, true},
                      Call{"UserInfo", UserInfoBoard, false}, Call{"UserInfo", UserInfoBoard, true},
                      Call{"GtUser", GtUserBoard, false}, Call{"GtUser", GtUserBoard, true},
                      Call{"TriBbs", TriBbsBoard, false}, Call{"TriBbs", TriBbsBoard, true}),
    [](const ::testing::TestParamInfo<Call>& run) { return run.param.Name(); });

}  // namespace
}  // namespace gatepost::testing
