// The example door played as a board runs it: a DOOR.SYS and the configuration naming it, the
// caller on the door's standard input/output. CI plays the same call on the example built
// against an installed toolkit, named by HELLO_DOOR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "door/files.h"
#include "tests/support/drop_file_samples.h"
#include "tests/support/pty_program.h"
#include "tests/support/screen.h"
#include "tests/support/time_of_day.h"

namespace gatepost::testing {
namespace {

std::string HelloDoorBinary() {
  const char* other = std::getenv("HELLO_DOOR");
  return other != nullptr && *other != '\0' ? other : HELLO_DOOR_BINARY;
}

// JOHN DOE on COM1 at 9600 with 45 minutes, called at the given time.
DropFileLines Board(const std::string& timeOfCall) {
  return WithLines(DoorSysSample(), {{1, "COM1:"}, {2, "9600"}, {44, timeOfCall}});
}

// What the door's writer leaves: the board's file with the minutes left, and its seconds.
DropFileLines WrittenBack(const std::string& timeOfCall, int minutesLeft) {
  return WithLines(Board(timeOfCall),
                   {{18, std::to_string(minutesLeft * 60)}, {19, std::to_string(minutesLeft)}});
}

TEST(HelloDoor, GreetsEchoesALineOfThirtyAndWritesTheDropFileBack) {
  TempFolder folder;
  const int startMinute = MinuteOfDayNow();
  const std::string timeOfCall = HoursMinutes(startMinute);
  folder.Write("DOOR.SYS", JoinCrLf(Board(timeOfCall)));
  folder.Write("HELLO.CFG", folder.path() + "/DOOR.SYS\nHello Board\nSam\nSysop\n");

  PtyProgram door({.args = {"HELLO.CFG", "STDIO"},
                   .folder = folder.path(),
                   .env = {},
                   .callerOnTerminal = true},
                  HelloDoorBinary());
  ASSERT_TRUE(AnswerPositionRequest(door)) << door.screen().Dump();
  ASSERT_TRUE(door.WaitFor("Hello, JOHN!")) << door.screen().Dump();
  ASSERT_TRUE(door.WaitFor("Say something (up to 30 characters):")) << door.screen().Dump();
  // Thirty-seven characters, markers among them: the line takes thirty and waits for Enter.
  door.Type("~Coral~ reefs grow by a few mm a year");
  ASSERT_TRUE(door.WaitFor("~Coral~ reefs grow by a few mm")) << door.screen().Dump();
  door.Pump(300);
  EXPECT_FALSE(door.screen().Contains("few mm a")) << door.screen().Dump();
  EXPECT_FALSE(door.screen().Contains("You said")) << door.screen().Dump();
  door.Type("\r");
  ASSERT_TRUE(door.WaitFor("You said: ~Coral~ reefs grow by a few mm")) << door.screen().Dump();
  ASSERT_TRUE(door.WaitFor("Thank you for using HELLO DOOR")) << door.screen().Dump();
  EXPECT_EQ(door.WaitExit(), 0) << door.screen().Dump();

  const std::string written = folder.Read("DOOR.SYS");
  const int elapsed = MinutesSince(startMinute);
  bool matched = false;
  for (int spent = 0; spent <= elapsed && !matched; ++spent) {
    matched = written == JoinCrLf(WrittenBack(timeOfCall, 45 - spent));
  }
  EXPECT_TRUE(matched) << written;
  EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
}

// Today's boards hand the caller over on standard input/output with a DOOR32.SYS (2, -1):
// the door speaks the caller's character set both ways.
TEST(HelloDoor, TakesADoor32CallerInEitherCharacterSet) {
  for (const bool utf8 : {false, true}) {
    TempFolder folder;
    folder.Write("DOOR32.SYS", "2\n-1\n38400\nReef BBS\n17\nAnn Caller\nAnnie\n110\n45\n1\n2\n");
    folder.Write("HELLO.CFG", folder.path() + "/DOOR32.SYS\nHello Board\nSam\nSysop\n");
    PtyProgram door({.args = {"HELLO.CFG"},
                     .folder = folder.path(),
                     .env = {},
                     .callerOnTerminal = true,
                     .utf8Caller = utf8,
                     .callerAnswers = true},
                    HelloDoorBinary());
    ASSERT_TRUE(door.WaitFor("Hello, Ann!")) << door.screen().Dump();
    ASSERT_TRUE(door.WaitFor("Say something")) << door.screen().Dump();
    door.Type(utf8 ? "Caf\xc3\xa9 \xe2\x9c\x93\r" : "Caf\x82 !\r");
    const std::string shown = utf8 ? "You said: Café ?" : "You said: Café !";
    ASSERT_TRUE(door.WaitFor(shown)) << door.screen().Dump();
    ASSERT_TRUE(door.WaitFor("Thank you for using HELLO DOOR")) << door.screen().Dump();
    EXPECT_EQ(door.WaitExit(), 0) << door.screen().Dump();
    EXPECT_EQ(folder.Read("GATEPOST.ERR"), "");
  }
}

}  // namespace
}  // namespace gatepost::testing
