// Ports as boards write them, and whether the call is remote, for every kind with a port line.
#include <string>
#include <vector>

#include "door/serial/comm_control.h"
#include "tests/dropfiles/text_drop_file_fixture.h"
#include "tests/support/drop_file_samples.h"

namespace gatepost::testing {
namespace {

struct PortCase {
  const char* text;
  int port;  // 0: a local call
};

// DOOR.SYS line 1, DORINFO line 4 and CALLINFO line 29 take the same texts.
const std::vector<PortCase> kPortTexts = {
    {"COM1:", 1},  {"COM1", 1},  {"com1", 1},  {"COM7:", 7}, {"com12:", 12},
    {" COM2 ", 2}, {"1", 1},     {"7", 7},     {"COM0:", 0}, {"COM0", 0},
    {"0", 0},      {"LOCAL", 0}, {"local", 0}, {"", 0},      {"   ", 0},
};

class PortTextTest : public TextDropFileTest {
 protected:
  // Reads the kind with its port line replaced; the port and whether the call is local.
  std::pair<int, bool> ReadWithPort(const std::string& kind, const std::string& port) {
    if (kind == "DOOR.SYS") {
      GiveDropFile(kind, CrLf(WithLines(DoorSysSample(), {{1, port}})));
      ReadDoorSys();
    } else if (kind == "DORINFO1.DEF") {
      GiveDropFile(kind, CrLf({"BOARD", "SYS", "OP", port, "38400 BAUD,N,8,1", " 0", "ADA",
                               "LOVELACE", "LONDON", "1", "30", "60"}));
      ReadDorInfo();
    } else {
      GiveDropFile(kind, CrLf(WithLines(CallInfoSample(), {{29, port}})));
      ReadCallInfo();
    }
    return {Door.ComPort, Door.BaudRate == "LOCAL"};
  }
};

TEST_F(PortTextTest, EveryKindsPortLineGivesThePortAndARemoteCall) {
  for (const char* kind : {"DOOR.SYS", "DORINFO1.DEF", "CALLINFO.BBS"}) {
    for (const PortCase& port : kPortTexts) {
      const auto [number, local] = ReadWithPort(kind, port.text);
      EXPECT_EQ(number, port.port) << kind << " \"" << port.text << "\"";
      EXPECT_EQ(local, port.port == 0) << kind << " \"" << port.text << "\"";
    }
  }
}

TEST_F(PortTextTest, ALineWordOfTheCommandTailMakesTheCallRemote) {
  LineChoice stdio;
  stdio.kind = LineChoice::Kind::Stdio;
  stdio.named = true;
  SetLineChoice(stdio);
  for (const char* kind : {"DOOR.SYS", "DORINFO1.DEF", "CALLINFO.BBS"}) {
    EXPECT_FALSE(ReadWithPort(kind, "COM0").second) << kind;
  }
}

TEST_F(PortTextTest, TextThatNamesNoPortKeepsEachKindsRule) {
  EXPECT_EQ(ReadWithPort("DOOR.SYS", "TELNET"), std::make_pair(0, true));
  EXPECT_EQ(ReadWithPort("DORINFO1.DEF", "TELNET"), std::make_pair(1, false));
  EXPECT_EQ(ReadWithPort("CALLINFO.BBS", "COM1X"), std::make_pair(0, true));
}

}  // namespace
}  // namespace gatepost::testing
