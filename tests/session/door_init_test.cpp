/*
 * Exercises DoorInit, the start-up. It reads the command tail for LOCAL, an IRQ word, DROPFILE:
 * and line words. It reads the configuration file's four lines: the drop file's path, the board's
 * name, and the sysop's first and last names. It then recognises the drop file's kind from the end
 * of its name, reads that file and opens the caller's line. A failure ends the program with a
 * message on the local screen, or on standard error when there is none, plus a GATEPOST.ERR entry
 * naming the cause and the remedy, with the system log used when that file cannot be written.
 * DoorSys builds a board's drop file, Configuration writes lagoon.cfg, and Start runs DoorInit
 * with a command line and records the exit code of a throw; RecogniseDropFile,
 * CallerOnStandardStreams and DetectAnsi are also tested on their own.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <gatepost/comm.h>
#include <gatepost/door_init.h>
#include <gatepost/door_record.h>
#include <gatepost/dos_version.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

#include "door/command_line.h"
#include "door/files.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/reported_dos_version.h"
#include "door/replace_file.h"
#include "door/serial/caller_line.h"
#include "door/serial/comm_control.h"
#include "session/caller_streams.h"
#include "tests/support/door_test.h"
#include "tests/support/ended_process.h"
#include "tests/support/screen.h"
#include "tests/support/system_log_socket.h"

namespace gatepost::testing {
namespace {

// The message shown by a configuration error, one screen row per string.
const char* const kConfigurationError[] = {
    "Configuration error!  You must specify the path to one of the following:",
    "USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,",
    "DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS or", "DOOR32.SYS"};

// A DOOR.SYS of 52 lines as a board writes it.
std::string DoorSys(const std::string& port, const std::string& userName) {
  // Unset lines read "0"; only the lines set below carry values the tests check.
  std::vector<std::string> lines(52, "0");
  // Index 0 holds the port: "COM0:" gives a local call, "COM2:" port 2.
  lines[0] = port;
  // Index 1 is the rate shown on the status bar for a remote call.
  lines[1] = "14400";
  lines[4] = "38400";
  lines[5] = "Y";
  // Index 9 becomes UserName.
  lines[9] = userName;
  // Index 14 becomes SecurityLevel.
  lines[14] = "110";
  lines[16] = "01/10/94";
  lines[18] = "45";
  lines[19] = "GR";
  return JoinCrLf(lines);
}

class DoorInitTest : public DoorTest {
 protected:
  // Tests set these variables directly, so they are cleared here before the next test.
  void TearDown() override {
    CloseConfigurationFile();
    unsetenv("IRQ");
    unsetenv("PCBDRIVE");
    unsetenv("PCBDIR");
    DoorTest::TearDown();
  }

  // Runs the start-up with these arguments: true when it ended the program.
  bool Start(const std::vector<std::string>& args) {
    SetCommandLine(args);
    try {
      DoorInit();
    } catch (const ProgramEnded& ended) {
      // The exit code of the throw; exitCode stays -1 when DoorInit returned.
      exitCode = ended.ExitCode;
      return true;
    }
    return false;
  }

  // A configuration file in the test's folder.
  std::string Configuration(const std::vector<std::string>& lines) {
    // Lines are joined with CRLF.
    WriteFile("lagoon.cfg", JoinCrLf(lines));
    return Folder() + "/lagoon.cfg";
  }
  std::string Configuration(const std::string& dropFile) {
    // A configuration naming the board "Reef Board" and the sysop "Sam Diver".
    return Configuration(std::vector<std::string>{dropFile, "Reef Board", "Sam", "Diver"});
  }

  void ExpectConfigurationError() {
    Screen local;
    local.Feed(console);
    int row = 1;
    // Scans rows 1 to 24 for the message's first line; the assert then requires it at row 23 or
    // above.
    while (row < 25 && local.Row(row) != kConfigurationError[0])
      ++row;
    ASSERT_LT(row, 24) << local.Dump();
    EXPECT_EQ(local.Row(row - 1), "");
    EXPECT_EQ(local.Row(row + 1), kConfigurationError[1]);
    EXPECT_EQ(local.Row(row + 2), kConfigurationError[2]);
    EXPECT_EQ(local.Row(row + 3), kConfigurationError[3]);
    EXPECT_NE(console.find('\a'), std::string::npos);
    // The fake clock starts at 14:05:00, so second 2 means a two-second pause.
    EXPECT_EQ(clock.Now().Second, 2);
    EXPECT_EQ(exitCode, 0);
    // With a screen to show the error on, nothing goes to the error log.
    EXPECT_EQ(ReadFile(kErrorLogName), "");
  }

  int exitCode = -1;
};

// Recognition goes by the end of the name. MYDOOR.SYS counts as a DOOR.SYS, DOOR32.SYS is its own
// kind, and DORINFO.DEF, DORINFO1.DEF and DORINFO9.DEF all count. A suffix after the name, a
// folder named DORINFO, or a lower-case door.sys gives 0.
TEST(RecogniseDropFile, LooksAtTheEndOfTheUpperCasedName) {
  struct Case {
    const char* path;
    int kind;
  } cases[] = {
      {"C:\\PCB\\PCBOARD.SYS", kPcboardSys},
      {"/BBS/USERS.SYS", kUsersSys},
      {"/BBS/DOOR.SYS", kDoorSys},
      {"MYDOOR.SYS", kDoorSys},
      {"/BBS/CALLINFO.BBS", kCallInfoBbs},
      {"CHAIN.TXT", kChainTxt},
      {"/BBS/DORINFO1.DEF", kDorInfoDef},
      {"DORINFO.DEF", kDorInfoDef},
      {"/X/DORINFO9.DEF", kDorInfoDef},
      {"SFDOORS.DAT", kSfDoorsDat},
      {"/BBS/USERINFO.DAT", kUserInfoDat},
      {"GTUSER.BBS", kGtUserBbs},
      {"/BBS/TRIBBS.SYS", kTriBbsSys},
      {"/SBBS/NODE2/DOOR32.SYS", kDoor32Sys},
      {"DOOR32.SYS", kDoor32Sys},
      {"/BBS/DOOR32.SYS.BAK", 0},
      {"/BBS/CALLINFO.TXT", 0},
      {"/BBS/door.sys", 0},
      {"DOOR.SYS.BAK", 0},
      {"", 0},
      {"/DORINFO/NODE1.DEF", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecogniseDropFile(c.path), c.kind) << c.path;
}

TEST_F(DoorInitTest, TailWordsSetTheIrq) {
  // The IRQ variable expands the %irq% placeholder in a tail word, whatever the placeholder's
  // letter case.
  setenv("IRQ", "11", 1);
  // Worked: "/10" gives 1, so only its first digit is taken; "/x" gives 0; a digit inside a path
  // such as /bbs/4/lagoon.cfg is not read as an IRQ.
  struct Case {
    std::vector<std::string> args;
    int irq;
  } cases[] = {
      {{"LOCAL"}, 0},
      {{"LOCAL", "/4"}, 4},
      {{"local", "/%irq%"}, 11},
      {{"LOCAL", "/x"}, 0},
      {{"LOCAL", "/10"}, 1},
      {{"/bbs/4/lagoon.cfg", "LOCAL"}, 0},
      {{"/bbs/lagoon.cfg", "/7", "LOCAL"}, 7},
  };
  for (const Case& c : cases) {
    // Each start must set the IRQ, so a leftover 99 would show.
    Door.IrqNumber = 99;
    ASSERT_FALSE(Start(c.args));
    EXPECT_EQ(Door.IrqNumber, c.irq) << CommandTail();
  }
  // The tail is kept upper-cased, with its words joined by single blanks.
  EXPECT_EQ(Door.CommandTail, "/BBS/LAGOON.CFG /7 LOCAL");
}

TEST_F(DoorInitTest, LocalStartSetsTheDefaults) {
  // Nonzero values show that the local start resets these fields.
  Door.ArrowWords = 1;
  Door.TimeAdjust = 5;
  Door.UserInfoWriteBack = 1;
  ASSERT_FALSE(Start({"LoCaL"}));
  // 14:05 is 845 minutes and 50700 seconds after midnight, the values TimeOfCallMinutes,
  // DoorStartMinutes and LastKeyTime must hold.
  struct Field {
    const char* name;
    std::string actual, expected;
  } fields[] = {
      {"UserName", Door.UserName, "SysOp"},
      {"FirstName", Door.FirstName, "SysOp"},
      {"MinutesLeft", std::to_string(Door.MinutesLeft), "999"},
      {"TimesOn", std::to_string(Door.TimesOn), "1"},
      {"BbsName", Door.BbsName, "Local"},
      {"ComPort", std::to_string(Door.ComPort), "1"},
      {"LocalMode", std::to_string(Door.LocalMode), "1"},
      {"NodeNumber", std::to_string(Door.NodeNumber), "1"},
      {"ScreenOn", std::to_string(Door.ScreenOn), "-1"},
      {"TimeOfCall", Door.TimeOfCall, "14:05"},
      {"TimeOfCallMinutes", std::to_string(Door.TimeOfCallMinutes), "845"},
      {"LastDateCalled", Door.LastDateCalled, "011594"},
      {"BaudRate", Door.BaudRate, "LOCAL"},
      {"DteRate", Door.DteRate, "LOCAL"},
      {"AnsiMode", std::to_string(Door.AnsiMode), "-1"},
      {"ColorMode", std::to_string(Door.ColorMode), "-1"},
      {"DropFileType", std::to_string(Door.DropFileType), "0"},
      {"DropFilePath", Door.DropFilePath, ""},
      {"CrLf", Door.CrLf, "\r\n"},
      {"DoorStartMinutes", std::to_string(Door.DoorStartMinutes), "845"},
      {"LastKeyTime", std::to_string(Door.LastKeyTime), "50700"},
      {"TimeAdjust", std::to_string(Door.TimeAdjust), "0"},
      {"ArrowWords", std::to_string(Door.ArrowWords), "0"},
      {"UserInfoWriteBack", std::to_string(Door.UserInfoWriteBack), "0"},
      {"CommandTail", Door.CommandTail, "LOCAL"},
  };
  for (const Field& field : fields)
    EXPECT_EQ(field.actual, field.expected) << field.name;
  // A local call opens no line.
  EXPECT_FALSE(CommOpen());
  Screen local;
  local.Feed(console);
  // The status bar shows (LOCAL) before the user's name.
  EXPECT_EQ(local.Text(24, 3, 13), "(LOCAL) SysOp");
  EXPECT_EQ(local.CursorRow(), 1);
}

TEST_F(DoorInitTest, LocalCountsOnlyAsAWholeWord) {
  ::mkdir("usr", 0755);
  ::mkdir("usr/local", 0755);
  ::mkdir("LOCALBBS", 0755);
  // "local" as a folder name, and LOCAL as the start of one, make these paths rather than the
  // LOCAL word; each is taken as the configuration path and not found.
  for (const char* path : {"usr/local/lagoon.cfg", "LOCALBBS/GAME.CFG"}) {
    ASSERT_TRUE(Start({path}));
    EXPECT_NE(Door.LocalMode, 1) << path;
    EXPECT_EQ(PendingErrorNumber(), kFileNotFound);
  }
}

TEST_F(DoorInitTest, NoConfigurationPathShowsTheBanner) {
  // With no tail, the banner appears and the program ends with code 0.
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(exitCode, 0);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Text(20, 20, 41), "No Configuration file has been specified!");
  int blocks = 0;
  // Every block character must lie in rows 8 to 15, columns 20 to 67, in colour 12; more than 100
  // of them make up the banner.
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (local.Cell(row, col).text != "█") continue;
      ++blocks;
      EXPECT_TRUE(row >= 8 && row <= 15 && col >= 20 && col <= 67) << row << "," << col;
      EXPECT_EQ(local.Cell(row, col).fg, 12);
    }
  }
  EXPECT_GT(blocks, 100);
  EXPECT_NE(console.find('\a'), std::string::npos);
  // The banner pauses for five seconds.
  EXPECT_EQ(clock.Now().Second, 5);
  EXPECT_EQ(ReadFile(kErrorLogName), "");
}

TEST_F(DoorInitTest, AKeyEndsTheBannerPauseEarly) {
  // A key typed ahead ends the pause before the clock moves.
  TypeLocal(" ");
  // A blank word counts as no configuration path.
  ASSERT_TRUE(Start({"  "}));
  EXPECT_EQ(clock.Now().Second, 0);
}

TEST_F(DoorInitTest, AMissingConfigurationFileGoesToTheTrap) {
  ASSERT_TRUE(Start({"nothing.cfg"}));
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(PendingErrorNumber(), kFileNotFound);
  Screen local;
  local.Feed(console);
  EXPECT_TRUE(local.Contains("File not found  Aborting......."));
  EXPECT_EQ(local.Cell(8, 15).text, "█");
  // The log gives the error line, the system's reason, and the remedy with the full path the door
  // looked at.
  EXPECT_EQ(ReadFile(kErrorLogName),
            "Gatepost: ERROR #  53  in Line 0  ON 01-15-1994 AT 14:05:07\r\n"
            "  nothing.cfg: No such file or directory\r\n"
            "  What to do: the first word of the command line names the door's configuration "
            "file, and the door looked for it at " +
                Folder() +
                "/nothing.cfg: put the configuration there, or give its path as the "
                "first word.\r\n");
  // The remedy appears on the local screen too.
  EXPECT_TRUE(local.Contains("  What to do: the first word")) << local.Dump();
}

TEST_F(DoorInitTest, AShortConfigurationFileIsInputPastEnd) {
  // Three lines, one short of the four the start-up reads.
  std::string path = Configuration(std::vector<std::string>{"DOOR.SYS", "Reef", "Sam"});
  ASSERT_TRUE(Start({path}));
  EXPECT_EQ(PendingErrorNumber(), kInputPastEnd);
}

TEST_F(DoorInitTest, ReadsTheConfigurationLines) {
  // Placeholders match without regard to letter case, so %pcbdrive% finds PCBDRIVE; each line is
  // trimmed, and a fifth line is ignored.
  setenv("PCBDRIVE", "/srv", 1);
  setenv("PCBDIR", "/Node1/", 1);
  std::string path = Configuration(std::vector<std::string>{
      "  %pcbdrive%%PCBDIR%callinfo.txt  ", "  Reef Board ", " Sam", "Diver  ", "ignored"});
  ASSERT_TRUE(Start({path}));
  EXPECT_EQ(Door.DropFilePath, "/srv/Node1/callinfo.txt");
  EXPECT_EQ(Door.BbsName, "Reef Board");
  EXPECT_EQ(Door.SysopFirstName, "Sam");
  EXPECT_EQ(Door.SysopLastName, "Diver");
  // SysopName joins the two names with a blank.
  EXPECT_EQ(Door.SysopName, "Sam Diver");
  // CALLINFO.TXT is not a known kind, so the start ends with the configuration error.
  ExpectConfigurationError();
}

TEST_F(DoorInitTest, CallInfoTxtIsRejected) {
  ASSERT_TRUE(Start({Configuration("/bbs/CALLINFO.TXT")}));
  ExpectConfigurationError();
}

TEST_F(DoorInitTest, APlaceholderValueAtTheEndIsComparedAsItStands) {
  // The substituted value is checked as it stands: "door.sys" in lower case is not recognised,
  // though a name written in mixed case is accepted below.
  setenv("PCBDIR", "door.sys", 1);
  ASSERT_TRUE(Start({Configuration("/bbs/%PCBDIR%")}));
  EXPECT_EQ(Door.DropFilePath, "/bbs/door.sys");
  ExpectConfigurationError();
}

TEST_F(DoorInitTest, OpensTheDropFileUnderTheNameTheSysopGave) {
  WriteFile("door.sys", DoorSys("COM1:", "JOHN Q PUBLIC"));
  // The file on disk is named door.sys; the door still reads it, while DropFilePath keeps the
  // trimmed spelling the sysop gave.
  ASSERT_FALSE(Start({Configuration("  ./Door.Sys ")}));
  EXPECT_EQ(Door.DropFileType, kDoorSys);
  EXPECT_EQ(Door.DropFilePath, "./Door.Sys");
  EXPECT_EQ(Door.UserName, "JOHN Q PUBLIC");
}

TEST_F(DoorInitTest, TheNextDoorClearsAwayAKilledDoorsTemporaryFile) {
  ASSERT_EQ(::mkdir("NODE1", 0755), 0);
  WriteFile("NODE1/DOOR.SYS", DoorSys("COM1:", "ANN SMITH"));
  // The leftover has the temporary name a door in a process that is no longer running would have
  // used, and holds a cut-off copy.
  const std::string leftover = TemporaryNameFor(Folder() + "/NODE1/DOOR.SYS", EndedProcessNumber());
  WriteFile(leftover, DoorSys("COM1:", "ANN SM"));
  ASSERT_FALSE(Start({Configuration(Folder() + "/NODE1/DOOR.SYS")}));
  struct stat info {};
  // stat fails because the start-up removed the leftover.
  EXPECT_NE(::stat(leftover.c_str(), &info), 0);
  // The name comes from the real drop file, not from the cut-off copy.
  EXPECT_EQ(Door.UserName, "ANN SMITH");
}

TEST_F(DoorInitTest, TheFirstNameFallsBackToTheUsersFirstWord) {
  struct Case {
    const char* userName;
    const char* firstName;
  } cases[] = {{"JOHN Q PUBLIC", "JOHN"}, {"SPARKY", "SPARKY"}};
  // A one-word name is its own first name.
  for (const Case& c : cases) {
    // Each case starts from a fresh record and line.
    ResetDoorRecord();
    ResetCallerLine();
    WriteFile("DOOR.SYS", DoorSys("COM0:", c.userName));
    ASSERT_FALSE(Start({Configuration("DOOR.SYS")}));
    EXPECT_EQ(Door.FirstName, c.firstName) << c.userName;
  }
}

TEST_F(DoorInitTest, ARemoteCallOpensTheLineAndArmsTheCarrierEvent) {
  WriteFile("DOOR.SYS", DoorSys("COM2:", "ANN SMITH"));
  ASSERT_FALSE(Start({Configuration(Folder() + "/DOOR.SYS")}));
  EXPECT_EQ(Door.LocalMode, 0);
  EXPECT_EQ(Door.ComPort, 2);
  EXPECT_TRUE(CommOpen());
  EXPECT_TRUE(CarrierEventEnabled());
  EXPECT_EQ(line->sent, "\f");  // the caller's screen cleared; ANSI is not known yet
  Screen local;
  local.Feed(console);
  // Row 24 of the local status bar names the caller.
  EXPECT_NE(local.Row(24).find("ANN SMITH"), std::string::npos);
}

TEST_F(DoorInitTest, ADropFileMarkedLocalStartsLocal) {
  WriteFile("DOOR.SYS", DoorSys("COM0:", "ANN SMITH"));
  // COM0: in the drop file starts a local call, with the rate shown as LOCAL.
  ASSERT_FALSE(Start({Configuration("DOOR.SYS")}));
  EXPECT_EQ(Door.BaudRate, "LOCAL");
  EXPECT_EQ(Door.LocalMode, 1);
  EXPECT_FALSE(CommOpen());
}

TEST_F(DoorInitTest, OnAHandedOverLineTheCallIsRemoteWhateverThePort) {
  // With the STDIO word, a drop file marked COM0: still gives a remote call with an open line.
  SetLineChoice(ParseLineWords({"lagoon.cfg", "STDIO"}));
  WriteFile("DOOR.SYS", DoorSys("COM0:", "ANN SMITH"));
  ASSERT_FALSE(Start({Configuration("DOOR.SYS"), "STDIO"}));
  EXPECT_EQ(Door.LocalMode, 0);
  EXPECT_EQ(Door.BaudRate, "14400");  // the file's rate, not "LOCAL" on the status bar
  EXPECT_TRUE(CommOpen());
}

TEST_F(DoorInitTest, ALineThatWillNotOpenEndsTheDoor) {
  ResetCallerLine();  // no line in memory: the real one is tried
  SetLineChoice(ParseLineWords({"lagoon.cfg", "SOCKET:987"}));
  const std::string board = DoorSys("COM2:", "ANN SMITH");
  WriteFile("DOOR.SYS", board);
  // This line fails to open, so the door ends with error 68 and exit code 0.
  ASSERT_TRUE(Start({Configuration("DOOR.SYS"), "SOCKET:987"}));
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(CommOpen());
  Screen local;
  local.Feed(console);
  EXPECT_TRUE(local.Contains("Cannot open the caller line: ")) << local.Dump();
  EXPECT_FALSE(CommOpenError().empty());
  EXPECT_TRUE(local.Contains(CommOpenError())) << local.Dump();
  EXPECT_TRUE(local.Contains("  Aborting......."));
  EXPECT_EQ(ReadFile(kErrorLogName),
            "Gatepost: ERROR #  68  in Line 0  ON 01-15-1994 AT 14:05:00\r\n  " + CommOpenError() +
                "\r\n  What to do: the board must start the door with the caller's connected "
                "socket open as descriptor 987 (its placeholder for the socket handle).\r\n");
  // The drop file is left as the board wrote it.
  EXPECT_EQ(ReadFile("DOOR.SYS"), board);
}

// Under the error's line the log names what failed: the file and the system's reason, the
// line of a file that is not there, the drop-file line that does not parse; and under that,
// where it is known, what the sysop can do about it.
TEST_F(DoorInitTest, TheLogNamesTheCauseAndTheRemedyUnderTheErrorLine) {
  const std::string configuration = Folder() + "/lagoon.cfg";
  // The shared ending of the remedy for a drop file that is not found.
  const std::string boardWrites =
      "): have the board write the node's drop file there, or name "
      "the path it writes.";
  // Each case gives the error number, the cause line under it, and the remedy line. A missing file
  // is error 53 and a missing folder is kPathNotFound. A relative DROPFILE: path is reported
  // against the current folder, and the tab in GTUSER.BBS shows as '?' in the quoted line.
  struct Case {
    const char* what;
    std::vector<std::string> configuration;
    std::string word;    // after the configuration's path, when not empty
    std::string gtUser;  // written as GTUSER.BBS when not empty
    int number;
    std::string cause;
    std::string fix;  // empty: none known
  } cases[] = {
      {"a missing drop file",
       {Folder() + "/DOOR.SYS", "Reef", "Sam", "Diver"},
       "",
       "",
       kFileNotFound,
       Folder() + "/DOOR.SYS: No such file or directory",
       "the door looked for the drop file at " + Folder() +
           "/DOOR.SYS (named by line 1 of the configuration file " + configuration + boardWrites},
      {"a node folder that is not there",
       {Folder() + "/node9/DOOR.SYS", "Reef", "Sam", "Diver"},
       "",
       "",
       kPathNotFound,
       Folder() + "/node9/DOOR.SYS: No such file or directory",
       "the door looked for the drop file at " + Folder() +
           "/node9/DOOR.SYS (named by line 1 of the configuration file " + configuration +
           boardWrites},
      {"a drop file the command line names, relative to the current folder",
       {"/nowhere/DOOR.SYS", "Reef", "Sam", "Diver"},
       "DROPFILE:node7/DOOR.SYS",
       "",
       kPathNotFound,
       "node7/DOOR.SYS: No such file or directory",
       "the door looked for the drop file at " + Folder() +
           "/node7/DOOR.SYS (named by the command line's DROPFILE: word" + boardWrites},
      {"a configuration of three lines",
       {"DOOR.SYS", "Reef", "Sam"},
       "",
       "",
       kInputPastEnd,
       configuration + ": the file ends after line 3",
       "give " + configuration +
           " its four lines: the drop file's path, the board's name, the sysop's first name and "
           "last name."},
      {"a GTUSER.BBS line that cannot be cut",
       {"GTUSER.BBS", "Reef", "Sam", "Diver"},
       "",
       "AJohn\tSmith",
       kIllegalFunctionCall,
       "GTUSER.BBS line 1: \"AJohn?Smith\"",
       ""},
  };
  for (const Case& c : cases) {
    ResetDoorRecord();
    ::unlink(kErrorLogName);
    // GTUSER.BBS is written only for the case that needs it.
    if (!c.gtUser.empty()) WriteFile("GTUSER.BBS", c.gtUser + "\r\n");
    std::vector<std::string> tail{Configuration(c.configuration)};
    if (!c.word.empty()) tail.push_back(c.word);
    ASSERT_TRUE(Start(tail)) << c.what;
    // Closed before the next case writes its own lagoon.cfg.
    CloseConfigurationFile();
    const std::string log = ReadFile(kErrorLogName);
    const std::string partsLine =
        "Gatepost: ERROR #  " + std::to_string(c.number) + "  in Line 0  ON 01-15-1994 AT ";
    // rfind from position 0 matches only at the start, so this checks that the log begins with the
    // error line, leaving the time out.
    ASSERT_EQ(log.rfind(partsLine, 0), 0u) << c.what << ": " << log;
    // Everything after the first CRLF is the cause and the remedy.
    const std::size_t end = log.find("\r\n");
    EXPECT_EQ(log.substr(end + 2), "  " + c.cause + "\r\n" + ErrorFixLine(c.fix)) << c.what;
    Screen local;
    local.Feed(console);
    // The cause is shown on the local screen as well.
    EXPECT_TRUE(local.Contains("  " + c.cause)) << c.what << local.Dump();
    console.clear();
  }
}

TEST_F(DoorInitTest, WithoutALocalScreenTheSysopReadsWhyOnStandardError) {
  ResetCallerLine();
  SetLineChoice(ParseLineWords({"lagoon.cfg", "SOCKET:987"}));
  WriteFile("DOOR.SYS", DoorSys("COM2:", "ANN SMITH"));
  UseConsole(nullptr);
  // The pipe stands in for standard error while DoorInit runs; the saved duplicate puts the real
  // one back afterwards.
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  int savedError = ::dup(STDERR_FILENO);
  ::dup2(errors[1], STDERR_FILENO);
  bool ended = Start({Configuration("DOOR.SYS"), "SOCKET:987"});
  ::dup2(savedError, STDERR_FILENO);
  ::close(savedError);
  ::close(errors[1]);
  // One byte is kept back so the buffer stays a terminated string.
  char buffer[512] = {};
  ssize_t count = ::read(errors[0], buffer, sizeof buffer - 1);
  ::close(errors[0]);
  EXPECT_TRUE(ended);
  ASSERT_GT(count, 0);
  // Without a console, the reason goes to standard error as a single line.
  EXPECT_EQ(std::string(buffer), "Cannot open the caller line: " + CommOpenError() + "\n");
  // The error log still gets its entry.
  EXPECT_NE(ReadFile(kErrorLogName).find("ERROR #  68 "), std::string::npos);
}

// A door started in a folder it may not write still leaves its failure in the system log,
// with why GATEPOST.ERR is missing and what to do about it.
TEST_F(DoorInitTest, AStartUpFailureInAnUnwritableFolderLandsInTheSystemLog) {
  SystemLogSocket systemLog(Folder() + "/log");
  // The system log's lines are found under the short name in lower case.
  Door.DoorShortName = "LAGOON";
  ASSERT_EQ(::mkdir(kErrorLogName, 0755), 0);  // root writes anywhere: a folder in its way
  UseConsole(nullptr);
  ASSERT_TRUE(Start({"missing.cfg", "STDIO"}));
  const std::vector<std::string> lines = systemLog.Lines("lagoon");
  // Five lines: the error line, the cause and its remedy, then why GATEPOST.ERR is missing and
  // what the sysop can do.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("Gatepost: ERROR #  53  in Line 0  ON 01-15-1994 AT ", 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1], "missing.cfg: No such file or directory");
  EXPECT_EQ(lines[2].rfind("What to do: the first word of the command line", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("GATEPOST.ERR cannot be written in " + Folder(), 0), 0u) << lines[3];
  EXPECT_EQ(lines[4].rfind("What to do: let the user the door runs as", 0), 0u) << lines[4];
}

// Boards write each node's drop file in its own folder and name it on the command line.
TEST_F(DoorInitTest, TheDropFileWordWinsOverTheConfiguration) {
  ASSERT_EQ(::mkdir((Folder() + "/Node2").c_str(), 0755), 0);
  WriteFile("Node2/door.sys", DoorSys("COM2:", "ANN SMITH"));
  const std::string named = Folder() + "/Node2/door.sys";
  ASSERT_FALSE(Start({Configuration("/nowhere/NODE1/DOOR.SYS"), "dropfile:" + named}));
  EXPECT_EQ(Door.DropFilePath, named);
  EXPECT_EQ(Door.DropFileType, kDoorSys);
  EXPECT_EQ(Door.UserName, "ANN SMITH");
  EXPECT_EQ(Door.BbsName, "Reef Board");
}

TEST_F(DoorInitTest, EveryLineWordOfTheTailMakesAFileMarkedLocalARemoteCall) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* rate;  // on the status bar
  } cases[] = {
      {"DOOR.SYS", DoorSys("COM0:", "ANN SMITH"), "(14400) ANN SMITH"},
      {"DOOR32.SYS", "0\n-1\n38400\nWWIV\n3\nAnn Smith\nAnnie\n20\n1800\n1\n1\n",
       "(38400) Ann Smith"},
      {"DOOR32.SYS", "0\n0\n57600\nx/84\n3\nAnn Smith\nAnnie\n20\n30\n1\n1\n", "(57600) Ann Smith"},
  };
  // Each line word makes a file marked local into a remote call; the status bar then shows the
  // file's rate and the user's name.
  for (const char* word : {"STDIO", "CONNECT:2323"}) {
    for (const Case& c : cases) {
      ResetDoorRecord();
      // The line choice is parsed from the same words the start-up receives.
      SetLineChoice(ParseLineWords({"lagoon.cfg", word}));
      console.clear();
      WriteFile(c.file, c.bytes);
      ASSERT_FALSE(Start({Configuration(c.file), word}));
      EXPECT_EQ(Door.LocalMode, 0) << word << " " << c.file;
      Screen local;
      local.Feed(console);
      EXPECT_TRUE(local.Contains(c.rate)) << word << " " << c.file << local.Dump();
    }
  }
}

TEST_F(DoorInitTest, ADoor32SysHandsOverItsSocket) {
  int ends[2];
  // A socket pair gives a connected descriptor without any network.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  ResetCallerLine();
  // The second line holds the number of one end of the pair.
  const std::string board = "2\r\n" + std::to_string(ends[0]) +
                            "\r\n57600\r\nMagicka\r\n3\r\nAnn Smith\r\nAnnie\r\n20\r\n"
                            "30\r\n1\r\n4\r\n";
  WriteFile("DOOR32.SYS", board);
  ASSERT_FALSE(Start({Configuration("DOOR32.SYS")}));
  EXPECT_EQ(Door.LocalMode, 0);
  EXPECT_TRUE(CommOpen());
  // The socket line comes from the drop file alone, with no tail word.
  EXPECT_EQ(CurrentLineChoice().kind, LineChoice::Kind::Socket);
  Screen local;
  local.Feed(console);
  EXPECT_TRUE(local.Contains("(57600) Ann Smith")) << local.Dump();
  ResetCallerLine();
  // The drop file is left as the board wrote it.
  EXPECT_EQ(ReadFile("DOOR32.SYS"), board);
  ::close(ends[0]);
  ::close(ends[1]);
}

// Before the door's terminal is taken for the sysop's screen: is it the caller's?
TEST_F(DoorInitTest, TheCallerIsOnStandardInputOutputWhenATailWordOrADoor32SysSaysSo) {
  ASSERT_EQ(::mkdir((Folder() + "/node1").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((Folder() + "/node2").c_str(), 0755), 0);
  WriteFile("node1/door32.sys", "2\n-1\n38400\nENiGMA\n1\nAnn\nAnn\n10\n45\n1\n1\n");
  WriteFile("node2/door32.sys", "0\n-1\n38400\nSynchronet\n1\nAnn\nAnn\n10\n45\n1\n2\n");
  const std::string stdio32 = Folder() + "/node1/DOOR32.SYS";
  const std::string local32 = Folder() + "/node2/DOOR32.SYS";
  WriteFile("DOOR.SYS", DoorSys("COM1:", "ANN"));
  // node1's file puts the caller on the standard streams unless a SOCKET:, CONNECT: or LOCAL word
  // chooses otherwise; node2's file does not, and a DROPFILE: word decides which of the two
  // counts.
  struct Case {
    std::string configured;  // configuration line 1; empty: no configuration file
    std::vector<std::string> words;
    bool stdio;
  } cases[] = {
      {"DOOR.SYS", {"STDIO"}, true},
      {"DOOR.SYS", {}, false},
      {stdio32, {}, true},
      {stdio32, {"SOCKET:5"}, false},
      {stdio32, {"CONNECT:2323"}, false},
      {stdio32, {"LOCAL"}, false},
      {local32, {}, false},
      {"DOOR.SYS", {"DROPFILE:" + stdio32}, true},
      {stdio32, {"DROPFILE:" + local32}, false},
      {"", {Folder() + "/missing.cfg"}, false},
      {"", {}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> tail = c.words;
    if (!c.configured.empty()) tail.insert(tail.begin(), Configuration(c.configured));
    SetCommandLine(tail);
    SetLineChoice(ParseLineWords(tail));
    EXPECT_EQ(CallerOnStandardStreams(), c.stdio) << CommandTail();
  }
}

// A board that gives the door no terminal: each start-up failure still leaves its reason on
// standard error and its line in GATEPOST.ERR.
TEST_F(DoorInitTest, WithoutALocalScreenEveryStartUpFailureLeavesItsLine) {
  // Binding to port 0 lets the system pick a free loopback port; once the socket is closed,
  // nothing listens there and a connection is refused.
  int closed = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string port = std::to_string(ntohs(address.sin_port));
  ::close(closed);  // nobody listens there
  WriteFile("DOOR.SYS", DoorSys("COM1:", "ANN SMITH"));
  // Only two lines, too few for a DOOR.SYS.
  WriteFile("SHORTDOOR.SYS", "COM1:\r\n2400");
  const std::string unknown =
      "Configuration error!  No drop file of a known kind: /bbs/CALLINFO.TXT";
  const std::string refused = "127.0.0.1 port " + port + ": Connection refused";
  const std::string noPort = "CONNECT: no port number (1 to 65535)";
  const std::string shortFile = "Error reading " + Folder() + "/SHORTDOOR.SYS";
  const std::string knownKinds =
      "name a drop file whose name ends in one of USERS.SYS, PCBOARD.SYS, DOOR.SYS, "
      "CALLINFO.BBS, USERINFO.DAT, DORINFOx.DEF, SFDOORS.DAT, CHAIN.TXT, GTUSER.BBS, TRIBBS.SYS "
      "or DOOR32.SYS.";
  // No configuration and an unknown kind end with 64, a short drop file with 62, and a line that
  // will not open with 68; with the STDIO word, nothing is written to standard error.
  struct Case {
    std::string configured;  // configuration line 1; empty: no configuration file
    std::vector<std::string> words;
    int error;
    std::string reason;  // on standard error
    std::string cause;   // under the error's line in the log
    std::string fix;     // under the cause; empty: none known
  } cases[] = {
      {"",
       {},
       64,
       "No Configuration file has been specified!\n",
       "No Configuration file has been specified!",
       "start the door with the path of its configuration file as the first word."},
      {"/bbs/CALLINFO.TXT", {}, 64, unknown + "\n", unknown, knownKinds},
      {"/bbs/CALLINFO.TXT", {"STDIO"}, 64, "", unknown, knownKinds},
      {Folder() + "/SHORTDOOR.SYS", {}, 62, shortFile + "\n", shortFile, ""},
      {"DOOR.SYS",
       {"CONNECT:" + port},
       68,
       "Cannot open the caller line: " + refused + "\n",
       refused,
       "the board must listen on 127.0.0.1 port " + port +
           " while it starts the door (its placeholder for the door's port)."},
      {"DOOR.SYS",
       {"connect:x"},
       68,
       "Cannot open the caller line: " + noPort + "\n",
       noPort,
       "give CONNECT: the port the board listens on (1 to 65535)."},
  };
  UseConsole(nullptr);
  for (const Case& c : cases) {
    std::vector<std::string> tail = c.words;
    if (!c.configured.empty()) tail.insert(tail.begin(), Configuration(c.configured));
    // Each case starts with no line and the clock back at 14:05:00, so every log line carries the
    // same time.
    ResetCallerLine();
    clock.Set(LocalTime{1994, 1, 15, 14, 5, 0, 0});
    ::unlink(kErrorLogName);
    SetLineChoice(ParseLineWords(tail));
    int errors[2];
    ASSERT_EQ(::pipe(errors), 0);
    int savedError = ::dup(STDERR_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    const bool ended = Start(tail);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    ::close(errors[1]);
    char buffer[512] = {};
    ssize_t count = ::read(errors[0], buffer, sizeof buffer - 1);
    ::close(errors[0]);
    EXPECT_TRUE(ended) << CommandTail();
    // A failed or empty read compares as an empty string.
    EXPECT_EQ(std::string(buffer, count > 0 ? static_cast<std::size_t>(count) : 0), c.reason);
    EXPECT_EQ(ReadFile(kErrorLogName), "Gatepost: ERROR #  " + std::to_string(c.error) +
                                           "  in Line 0  ON 01-15-1994 AT 14:05:00\r\n  " +
                                           c.cause + "\r\n" + ErrorFixLine(c.fix))
        << CommandTail();
  }
}

TEST_F(DoorInitTest, UserInfoDatReadsTheDoorSysBesideItFirst) {
  // The DOOR.SYS beside it is read first; the name from USERINFO.DAT then replaces its name, while
  // the security level stays from the DOOR.SYS.
  WriteFile("door.sys", DoorSys("COM1:", "ANN SMITH"));
  std::vector<std::string> userInfo(19, "");
  userInfo[0] = "ANNIE SMITH";
  userInfo[1] = "2400";
  userInfo[7] = "30";
  WriteFile("USERINFO.DAT", JoinCrLf(userInfo));
  // The path is in lower case, while the file on disk is named USERINFO.DAT.
  const std::string path = Folder() + "/userinfo.dat";
  ASSERT_FALSE(Start({Configuration(path)}));
  EXPECT_EQ(Door.DropFileType, kUserInfoDat);
  EXPECT_EQ(Door.DropFilePath, path);
  // SavedDropFilePath keeps the same path.
  EXPECT_EQ(Door.SavedDropFilePath, path);
  EXPECT_EQ(Door.UserName, "ANNIE SMITH");
  EXPECT_EQ(Door.SecurityLevel, 110);  // from the DOOR.SYS
}

TEST_F(DoorInitTest, GtUserTakesPortAndNodeFromTheConfiguration) {
  WriteFile("GTUSER.BBS", "A John Smith x 19200,2400 ANSI 01-15-94 60 45 13:55\r\n");
  struct Case {
    std::vector<std::string> extra;
    int port, node;
    const char* portText;
  } cases[] = {
      {{}, 1, 1, ""}, {{"0"}, 1, 1, "0"}, {{"2", "3"}, 2, 3, "2"}, {{"4 ", "-2"}, 4, 1, "4 "}};
  for (const Case& c : cases) {
    ResetDoorRecord();
    ResetCallerLine();
    // Each case gets a fresh memory line, closed until the start-up opens it.
    UseCallerLine(std::make_unique<MemoryLine>());
    CloseComm();
    std::vector<std::string> lines = {"GTUSER.BBS", "Reef", "Sam", "Diver"};
    lines.insert(lines.end(), c.extra.begin(), c.extra.end());
    ASSERT_FALSE(Start({Configuration(lines)}));
    EXPECT_EQ(Door.ComPort, c.port) << c.portText;
    EXPECT_EQ(Door.NodeNumber, c.node) << c.portText;
    EXPECT_EQ(Door.ComPortText, c.portText);
    EXPECT_EQ(Door.DropFileType, kGtUserBbs);
    EXPECT_EQ(Door.UserName, "John Smith");
  }
}

TEST_F(DoorInitTest, AnOldDosIsTurnedAway) {
  // DOS 2.11 is below the 3.x the message asks for.
  SetReportedDosVersion(2, 11);
  ASSERT_TRUE(Start({"LOCAL"}));
  Screen local;
  local.Feed(console);
  EXPECT_TRUE(local.Contains("This program requires the use of DOS 3.x and above!!"));
  EXPECT_EQ(Door.LocalMode, 0);  // ended before the tail was read
}

// A caller line whose terminal answers the cursor-position request.
class AnsweringLine : public MemoryLine {
 public:
  bool Write(std::string_view bytes) override {
    // Answers only a write that carries the request alone.
    if (bytes == "\x1b[6n") Type("\x1b[12;1R");
    return MemoryLine::Write(bytes);
  }
};

// The ANSI probe alone: the tail names the caller's character set, so no UTF-8 probe follows.
class DetectAnsiTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    LineChoice pcCharacters;
    pcCharacters.charset = CallerCharset::Cp437;
    SetLineChoice(pcCharacters);
    StartRemoteCall();
    Door.AnsiMode = 0;
  }
};

TEST_F(DetectAnsiTest, LocalModeTurnsAnsiOn) {
  // A local call needs no probe: ANSI is on and nothing is sent.
  CloseComm();
  Door.LocalMode = 1;
  DetectAnsi();
  EXPECT_EQ(Door.AnsiMode, -1);
  EXPECT_EQ(line->sent, "");
}

TEST_F(DetectAnsiTest, AnAnswerTurnsAnsiOn) {
  auto answering = std::make_unique<AnsweringLine>();
  AnsweringLine* terminal = answering.get();
  UseCallerLine(std::move(answering));
  // Bytes typed before the probe are discarded along with the answer.
  terminal->Type("typed ahead");
  DetectAnsi();
  // A blank, then the cursor-position request.
  EXPECT_EQ(terminal->sent, " \x1b[6n");
  EXPECT_EQ(Door.AnsiMode, -1);
  EXPECT_TRUE(terminal->incoming.empty());
  // The answer came at once: so did the end of the wait.
  EXPECT_EQ(clock.Now().Second, 0);
}

// A terminal that never answers gets ANSI when the drop file gave the caller ANSI or colour.
TEST_F(DetectAnsiTest, SilenceGoesByTheDropFilesAnsiAndColour) {
  // After silence, ANSI or colour set to -1 in the drop file gives -1; only 0 for both leaves it
  // at 0.
  struct Case {
    std::int16_t ansi;
    std::int16_t colour;
    std::int16_t after;
  } cases[] = {{0, 0, 0}, {-1, 0, -1}, {0, -1, -1}, {-1, -1, -1}};
  for (const Case& c : cases) {
    line->sent.clear();
    // The "x" typed before the probe is not taken as an answer.
    TypeRemote("x");
    Door.AnsiMode = c.ansi;
    Door.ColorMode = c.colour;
    DetectAnsi();
    EXPECT_EQ(line->sent, " \x1b[6n");
    EXPECT_EQ(Door.AnsiMode, c.after) << c.ansi << " " << c.colour;
  }
}

}  // namespace
}  // namespace gatepost::testing
