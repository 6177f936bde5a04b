// DOOR32.SYS as today's boards write it: the reader's fields, and the caller line the file
// names by its first two lines, which the boards do not fill alike.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "door/serial/comm_control.h"
#include "dropfiles/door32_sys.h"
#include "tests/dropfiles/text_drop_file_fixture.h"

namespace gatepost::testing {
namespace {

// Stand for the descriptor numbers of a socket and of a pipe the door holds.
constexpr const char* kSocket = "SOCKET";
constexpr const char* kPipe = "PIPE";

using Route = Door32Line::Route;
using Kind = LineChoice::Kind;

struct BoardCase {
  const char* board;
  const char* commType;
  const char* handle;
  const char* software;
  const char* timeLeft;
  const char* lineEnd;
  Route route;
};

// Standard input on another file while it lives, put back after.
class StandardInputFrom {
 public:
  // Saves a duplicate of descriptor 0 and points descriptor 0 at fd. The destructor moves the
  // saved copy back and closes it.
  explicit StandardInputFrom(int fd) : saved_(::dup(STDIN_FILENO)) { ::dup2(fd, STDIN_FILENO); }
  ~StandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }
  // Copying is deleted, so the saved descriptor is restored and closed exactly once.
  StandardInputFrom(const StandardInputFrom&) = delete;
  StandardInputFrom& operator=(const StandardInputFrom&) = delete;

 private:
  int saved_;
};

class Door32SysTest : public TextDropFileTest {
 protected:
  void SetUp() override {
    TextDropFileTest::SetUp();
    int ends[2];
    // The socket pair gives the door a live connected socket in socket_, with caller_ as its peer.
    // The pipe gives a descriptor that is not a socket.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    socket_ = ends[0];
    caller_ = ends[1];
    ASSERT_EQ(pipe(pipe_), 0);
    // Descriptor 0 is no socket here, whatever the tests were started with.
    standardInput_ = dup(0);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    close(null);
  }
  void TearDown() override {
    // Descriptor 0 is put back first, then every descriptor SetUp opened is closed.
    dup2(standardInput_, 0);
    close(standardInput_);
    close(socket_);
    close(caller_);
    close(pipe_[0]);
    close(pipe_[1]);
    TextDropFileTest::TearDown();
  }

  // Turns a marker into a descriptor number as text: with socket_ equal to 5, "SOCKET" becomes
  // "5". Any other handle, such as "-1" or "999", is written as it stands.
  std::string Handle(const char* handle) const {
    if (handle == std::string(kSocket)) return std::to_string(socket_);
    if (handle == std::string(kPipe)) return std::to_string(pipe_[0]);
    return handle;
  }

  // Writes 11 lines, each ended with the case's own ending: comm type, handle, rate 38400,
  // software, user record 17, user name, alias, level 110, time left, emulation, and node 2. The
  // file is named in lower case.
  void GiveDoor32Sys(const BoardCase& c, const char* emulation = "1") {
    const std::vector<std::string> lines = {c.commType, Handle(c.handle), "38400",  c.software,
                                            "17",       "John Q Doe",     "Reefer", "110",
                                            c.timeLeft, emulation,        "2"};
    std::string bytes;
    for (const std::string& text : lines)
      bytes += text + c.lineEnd;
    GiveDropFile("door32.sys", bytes);
  }

  int socket_ = -1;
  int caller_ = -1;
  int pipe_[2] = {-1, -1};
  int standardInput_ = -1;
};

// Comm type 0 with handle -1 or 0 is a local call, since descriptor 0 is /dev/null here. Type 2
// with -1 uses standard i/o. A handle that names the live socket takes the socket route whatever
// the type says. Type 1 is a serial port, and type 2 naming a pipe or the closed descriptor 999
// falls back to standard i/o.
const BoardCase kBoards[] = {
    {"Synchronet, socket", "2", kSocket, "Synchronet 3.19c", "45", "\n", Route::Socket},
    {"Synchronet, standard i/o", "0", "-1", "Synchronet 3.19c", "45", "\n", Route::Local},
    {"WWIV", "0", kSocket, "WWIV 5.7.2", "2700", "\n", Route::Socket},
    {"WWIV, a minute and a half", "0", kSocket, "wwiv 5.7", "90", "\r\n", Route::Socket},
    {"ENiGMA", "2", "-1", "ENiGMA 0.0.9", "45", "\r\n", Route::Stdio},
    {"Magicka", "2", kSocket, "Magicka BBS", "45", "\r\n", Route::Socket},
    {"Envy", "0", kSocket, "Envy", "45", "\n", Route::Socket},
    {"x/84", "0", "0", "x/84", "45", "\r\n", Route::Local},
    {"Maximus", "2", kSocket, "Maximus 3.03", "45", "\n", Route::Socket},
    {"a serial port", "1", "2", "Mystic", "45", "\r\n", Route::Serial},
    {"telnet naming no socket", "2", kPipe, "Mystic", "45", "\r\n", Route::Stdio},
    {"telnet naming a closed handle", "2", "999", "Mystic", "45", "\r\n", Route::Stdio},
};

TEST_F(Door32SysTest, EachBoardsFileGivesTheCallerAndTheLine) {
  for (const BoardCase& c : kBoards) {
    ResetDoorRecord();
    // Clearing the line choice lets the file alone decide the route in each case.
    SetLineChoice(LineChoice{});
    GiveDoor32Sys(c);
    const std::string board = ReadFile("door32.sys");
    Door.DropFilePath = Folder() + "/DOOR32.SYS";

    ReadDoor32Sys();

    const bool local = c.route == Route::Local;
    // The wwiv flag marks software lines whose time-left line counts seconds: 2700 gives 45 and 90
    // gives 1, in whole minutes rounded down. All other boards give 45 minutes directly.
    const bool wwiv = std::string(c.software).rfind("WWIV", 0) == 0 ||
                      std::string(c.software).rfind("wwiv", 0) == 0;
    // FirstName is the first word of the user name. TimeOfCall 14:05 comes from the test clock,
    // and 14 × 60 + 5 = 845. ComPort is set only on the serial route, from the handle 2.
    ExpectFields({{"DropFileType", Door.DropFileType, 11},
                  {"BaudRate", Door.BaudRate, local ? "LOCAL" : "38400"},
                  {"UserRecord", Door.UserRecord, 17},
                  {"UserName", Door.UserName, "John Q Doe"},
                  {"FirstName", Door.FirstName, "John"},
                  {"SysopAlias", Door.SysopAlias, "Reefer"},
                  {"SecurityLevel", Door.SecurityLevel, 110},
                  {"MinutesLeft", Door.MinutesLeft, wwiv ? std::stol(c.timeLeft) / 60 : 45},
                  {"AnsiMode", Door.AnsiMode, -1},
                  {"ColorMode", Door.ColorMode, -1},
                  {"NodeNumber", Door.NodeNumber, 2},
                  {"ScreenOn", Door.ScreenOn, -1},
                  {"TimeOfCall", Door.TimeOfCall, "14:05"},
                  {"TimeOfCallMinutes", Door.TimeOfCallMinutes, 845},
                  {"ComPort", Door.ComPort, c.route == Route::Serial ? 2 : 0}});

    const LineChoice& choice = CurrentLineChoice();
    // Local and serial routes both expect the serial kind of line choice. Only the socket route is
    // marked telnet.
    const Kind kind = c.route == Route::Socket  ? Kind::Socket
                      : c.route == Route::Stdio ? Kind::Stdio
                                                : Kind::Serial;
    EXPECT_EQ(choice.kind, kind) << c.board;
    EXPECT_EQ(choice.telnet, c.route == Route::Socket) << c.board;
    if (kind == Kind::Socket) {
      EXPECT_EQ(choice.socketFd, socket_) << c.board;
    }
    // PeekDoor32Line reports the route without changing the file, and the next line checks the
    // bytes are untouched.
    EXPECT_EQ(PeekDoor32Line(Door.DropFilePath).value_or(Door32Line{}).route, c.route) << c.board;
    EXPECT_EQ(ReadFile("door32.sys"), board) << c.board;
  }
}

// The sysop's word on the command line wins over what the file names.
TEST_F(Door32SysTest, ALineWordWinsOverTheFile) {
  struct Case {
    std::vector<std::string> tail;
    Kind kind;
    bool telnet;
  } cases[] = {
      {{"lagoon.cfg", "STDIO"}, Kind::Stdio, false},
      {{"lagoon.cfg", "CONNECT:2323"}, Kind::Connect, false},
      {{"lagoon.cfg", "SOCKET:7", "TELNET"}, Kind::Socket, true},
      {{"lagoon.cfg", "TELNET"}, Kind::Socket, true},
  };
  // Standard input a pipe, as a board's: the STDIO word finds a caller there.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // The fixture made descriptor 0 /dev/null. A pipe here gives the STDIO word a standard input
  // that can carry a caller.
  const StandardInputFrom piped(pipeEnds[0]);
  for (const Case& c : cases) {
    SetLineChoice(ParseLineWords(c.tail));
    // The first board names the live socket with comm type 2, so every result that is not a socket
    // shows the command-line word won.
    GiveDoor32Sys(kBoards[0]);
    ReadDoor32Sys();
    EXPECT_EQ(CurrentLineChoice().kind, c.kind) << c.tail[1];
    EXPECT_EQ(CurrentLineChoice().telnet, c.telnet) << c.tail[1];
  }
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

// A board left at its socket mode gives the door /dev/null as standard input while the
// command line says STDIO: the socket the file names is the caller's line.
TEST_F(Door32SysTest, StdioOnDevNullTakesTheFilesSocket) {
  const int nothing = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(nothing, 0);
  const StandardInputFrom devNull(nothing);
  // STDIO is asked for, but standard input is /dev/null, so the choice falls back to the socket
  // named in the file.
  SetLineChoice(ParseLineWords({"lagoon.cfg", "STDIO"}));
  GiveDoor32Sys(kBoards[0]);
  ReadDoor32Sys();
  EXPECT_EQ(CurrentLineChoice().kind, Kind::Socket);
  ::close(nothing);
}

TEST_F(Door32SysTest, EmulationsOneToFourDrawAnsiInColour) {
  struct Case {
    const char* emulation;
    int ansi;
  } cases[] = {{"0", 0}, {"1", -1}, {"2", -1}, {"3", -1}, {"4", -1}, {"5", 0}, {"", 0}};
  for (const Case& c : cases) {
    ResetDoorRecord();
    GiveDoor32Sys(kBoards[0], c.emulation);
    ReadDoor32Sys();
    EXPECT_EQ(Door.AnsiMode, c.ansi) << c.emulation;
    EXPECT_EQ(Door.ColorMode, c.ansi) << c.emulation;
  }
}

TEST_F(Door32SysTest, AFileOfFewerThanElevenLinesEndsInTheErrorTrap) {
  // The file stops after its tenth line, before the node line, so the reader runs past the end.
  GiveDropFile("DOOR32.SYS",
               "2\r\n-1\r\n38400\r\nBoard\r\n1\r\nJohn Doe\r\nJD\r\n10\r\n45\r\n1\r\n");
  EXPECT_EQ(TrappedError(ReadDoor32Sys), kInputPastEnd);
  // The path changes only after the first trapped call, so the second call looks for a file that
  // does not exist.
  Door.DropFilePath = Folder() + "/MISSING32.SYS";
  EXPECT_EQ(TrappedError(ReadDoor32Sys), kFileNotFound);
}

}  // namespace
}  // namespace gatepost::testing
