// Output the caller's line does not take: while it waits, what the door drew for the sysop
// reaches the sysop's screen, and once the call is ending the line gets ten seconds.
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include <gatepost/comm.h>
#include <gatepost/door_record.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/output_gathering.h"
#include "door/lowlevel/wait.h"
#include "door/serial/comm_control.h"
#include "tests/support/door_test.h"
#include "tests/support/socket_pair_line.h"

namespace gatepost::testing {
namespace {

class StalledOutputTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    ResetCallerLine();
    const SocketPair ends = OpenLineOnSocketPair(false);
    door_ = ends.door;
    caller_ = ends.caller;
    int small = 4096;
    setsockopt(door_, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    setsockopt(caller_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    Door.LocalMode = 0;
  }
  void TearDown() override {
    GatherOutput(false);
    SetCallEnding(false);
    ResetCallerLine();
    close(door_);
    close(caller_);
    DoorTest::TearDown();
  }

  int door_ = -1;
  int caller_ = -1;
};

TEST_F(StalledOutputTest, TheSysopSeesTheDrawingAndTheEndingLineGetsTenSeconds) {
  GatherOutput(true);
  SetCallEnding(true);
  Console().Write("drawn for the sysop");
  const LocalTime before = clock.Now();
  WriteString(std::string(1 << 20, 'x'));  // far more than the line holds; nobody reads it
  EXPECT_NE(console.find("drawn for the sysop"), std::string::npos)
      << "the sysop's screen went on while the caller's line stood still";
  EXPECT_EQ(MillisecondsBetween(before, clock.Now()), 10000);
}

}  // namespace
}  // namespace gatepost::testing
