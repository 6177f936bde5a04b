#include "tests/support/remote_board.h"

#include <string>
#include <utility>

namespace gatepost::testing {

namespace {

// A caller's DOOR.SYS as a board writes it, one value a line; the port, the date of the last
// call, the minutes left (and the seconds beside them) and the time of this call are filled in.
constexpr const char* kDoorSys = R"(PORT
38400
8
1
38400
Y
N
Y
Y
Ann Caller
Springfield, IL
217-555-0101
217-555-0102
SECRET
100
42
DATE
SECONDS
LEFT
GR
24
N
1,2,3
1
12/31/99
17
Z
3
9
0
2048
05/06/70
C:\BBS\MAIN
C:\BBS\GEN
Sam Sysop
Sammy
00:00
Y
Y
Y
7
0
01/10/94
TIME
12:00
0
0
100
200
Nice caller
0
0
)";

}  // namespace

std::string DoorSys(const std::string& port, const std::string& lastCalled, int minutesLeft,
                    const std::string& timeOfCall) {
  const std::pair<std::string, std::string> fills[] = {
      {"PORT", port},
      {"DATE", lastCalled},
      {"LEFT", std::to_string(minutesLeft)},
      {"SECONDS", std::to_string(minutesLeft * 60)},
      {"TIME", timeOfCall}};
  std::string text;
  std::string line;
  for (const char* at = kDoorSys; *at != '\0'; ++at) {
    if (*at != '\n') {
      line += *at;
      continue;
    }
    for (const auto& [name, value] : fills) {
      if (line == name) line = value;
    }
    text += line + "\r\n";
    line.clear();
  }
  return text;
}

PtyProgram StdioCall(const TempFolder& folder) {
  return PtyProgram({.args = {"LAGOON.CFG", "STDIO"},
                     .folder = folder.path(),
                     .env = {},
                     .callerOnTerminal = true});
}

}  // namespace gatepost::testing
