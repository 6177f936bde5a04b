/*
 * Exercises SysopShell, which runs the program named by COMSPEC, or by SHELL when COMSPEC is
 * unset, and then redraws the caller's screen and the local screen with a welcome-back notice.
 * ScopedVariable sets those variables for one test and puts them back afterwards. The fixture
 * writes executable scripts into the test's folder, and the marker files they leave show which
 * program ran. FifoLine lets a script type as the caller through a named pipe, so input sent while
 * the shell runs can be checked against the prompt afterwards. The bytes sent to the caller and to
 * the console are read back through Screen.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gatepost/check_time.h>
#include <gatepost/comm.h>
#include <gatepost/display.h>
#include <gatepost/door_record.h>
#include <gatepost/get_input.h>
#include <gatepost/screen_control.h>
#include <gatepost/sysop_keys.h>

#include "door/serial/caller_line.h"
#include "io/screens_kept.h"
#include "tests/support/door_test.h"
#include "tests/support/memory_line.h"
#include "tests/support/screen.h"

namespace gatepost::testing {
namespace {

// Typed at the local keyboard while GetInput waits, this sequence starts the sysop shell in the
// last test.
const std::string kF5 = "\x1b[15~";

// A caller line fed through a named pipe, so that a program the sysop runs can type as the
// caller while the door waits for it.
class FifoLine : public MemoryLine {
 public:
  explicit FifoLine(int fd) : fd_(fd) {}
  // Moves whatever the pipe holds into the buffer before asking, so bytes a script wrote count as
  // waiting.
  bool InputWaiting() override {
    TakeIn();
    return MemoryLine::InputWaiting();
  }
  int ReadByte() override {
    TakeIn();
    return MemoryLine::ReadByte();
  }
  // Hands out the pipe's descriptor only while nothing is buffered; once bytes are held it returns
  // -1.
  int PollFd() const override { return incoming.empty() ? fd_ : -1; }

 private:
  // Drains the pipe in chunks of up to 64 bytes and types each chunk as caller input; on the empty
  // non-blocking pipe read returns -1, and it returns 0 only once no writer is left, so either
  // ends the loop.
  void TakeIn() {
    char buffer[64];
    ssize_t count;
    while ((count = ::read(fd_, buffer, sizeof buffer)) > 0)
      Type(std::string(buffer, static_cast<std::size_t>(count)));
  }
  int fd_;
};

// An environment variable set for one test and put back afterwards.
class ScopedVariable {
 public:
  // The old value is saved before it is replaced; a null value unsets the variable for the test.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Restores the saved value, or unsets a variable that did not exist before.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Copies are barred so that only one destructor puts the variable back.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Keeps the caller's pointer, not a copy; the names passed here are string literals.
  const char* name_;
  std::optional<std::string> old_;
};

class SysopShellTest : public DoorTest {
 protected:
  void SetUp() override {
    DoorTest::SetUp();
    Door.UserName = "JOHN DOE";
    Door.MinutesLeft = 60;
    // 14 * 60 is 840 minutes, 14:00, so the door and the call both start at that minute.
    Door.DoorStartMinutes = 14 * 60;
    Door.TimeOfCallMinutes = 14 * 60;
  }

  // A shell script in the test's folder; returns its full path.
  std::string Script(const std::string& name, const std::string& body) {
    // The shebang line lets the system run the file as a shell script once it is executable.
    WriteFile(name, "#!/bin/sh\n" + body);
    std::string path = Folder() + "/" + name;
    ::chmod(path.c_str(), 0755);
    return path;
  }

  bool Exists(const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }
};

TEST_F(SysopShellTest, RunsTheSysopsShellAndBringsTheScreensBack) {
  StartRemoteCall();
  // With COMSPEC unset, the door falls back to SHELL.
  ScopedVariable comspec("COMSPEC", std::nullopt);
  ScopedVariable shell("SHELL", Script("shell.sh", "echo ran > marker\n"));
  Door.CursorRow = 6;
  // A stale idle time of zero; after the shell it must equal the current second.
  Door.LastKeyTime = 0;
  TypeRemote("\r");  // the caller answers the welcome

  SysopShell();

  EXPECT_EQ(ReadFile("marker"), "ran\n");
  EXPECT_EQ(Door.LastKeyTime, SecondsNow());
  // The last screen clear splits the output into what the caller saw before the shell and the
  // redraw that follows it.
  const std::size_t cleared = line->sent.rfind("\x1b[2J");
  ASSERT_NE(cleared, std::string::npos);
  Screen before;
  before.FeedCp437(line->sent.substr(0, cleared));
  // With the cursor on row 6, the notice appears on row 7, in colour 12.
  EXPECT_EQ(before.Row(7), "Sysop has exited to DOS ...") << before.Dump();
  EXPECT_EQ(before.Cell(7, 1).fg, 12);

  Screen caller;
  caller.FeedCp437(line->sent);
  Screen local;
  local.Feed(console);
  // The caller and the sysop get the same welcome-back screen.
  for (Screen* screen : {&caller, &local}) {
    EXPECT_EQ(screen->Row(1), "") << screen->Dump();
    EXPECT_EQ(screen->Text(3, 25, 29), "I'm back. Thanks for waiting!") << screen->Dump();
    EXPECT_EQ(screen->Cell(3, 25).fg, 11);
    EXPECT_EQ(screen->Text(5, 28, 23), "Press ENTER to continue");
    EXPECT_EQ(screen->Row(6), "");
  }
  // The local status bar is drawn again, with the help hint and the user's name.
  EXPECT_EQ(local.Text(25, 60, 9), "HOME=Help") << local.Dump();
  EXPECT_NE(local.Row(24).find("JOHN DOE"), std::string::npos);
}

TEST_F(SysopShellTest, ComspecTakesPrecedenceOverShell) {
  StartLocalCall();
  ScopedVariable comspec("COMSPEC", Script("comspec.sh", "echo comspec > marker\n"));
  ScopedVariable shell("SHELL", Script("shell.sh", "echo shell > marker\n"));
  SysopShell();
  EXPECT_EQ(ReadFile("marker"), "comspec\n");
}

TEST_F(SysopShellTest, AShellThatCannotStartIsReportedAndTheDoorGoesOn) {
  StartLocalCall();
  ScopedVariable comspec("COMSPEC", std::nullopt);
  ScopedVariable shell("SHELL", Folder() + "/no-such-shell");
  SysopShell();
  // The failure message names the path it tried, and the welcome-back screen still follows.
  EXPECT_NE(console.find("Cannot start " + Folder() + "/no-such-shell"), std::string::npos);
  Screen local;
  local.Feed(console);
  EXPECT_EQ(local.Text(3, 25, 29), "I'm back. Thanks for waiting!") << local.Dump();
}

TEST_F(SysopShellTest, WithoutALocalTerminalNothingHappens) {
  StartRemoteCall();
  ScopedVariable comspec("COMSPEC", std::nullopt);
  ScopedVariable shell("SHELL", Script("shell.sh", "echo ran > marker\n"));
  // Without a console, SysopShell does nothing: the script never runs and nothing goes to the
  // caller.
  UseConsole(nullptr);
  SysopShell();
  EXPECT_FALSE(Exists("marker"));
  EXPECT_EQ(line->sent, "");
}

// The caller's Enter answers the welcome; the prompt they were at is back, and what they typed
// after the Enter goes into it.
TEST_F(SysopShellTest, WhatTheCallerTypesDuringTheShellIsReadAfterTheWelcome) {
  ASSERT_EQ(::mkfifo("caller", 0600), 0);
  // Non-blocking, so the open returns even though no writer is on the other end yet.
  int readEnd = ::open("caller", O_RDONLY | O_NONBLOCK);
  // A non-blocking open for writing succeeds here only because the read end is already open.
  int keepOpen = ::open("caller", O_WRONLY | O_NONBLOCK);  // no end of file between writers
  ASSERT_GE(readEnd, 0);
  ASSERT_GE(keepOpen, 0);
  auto fifo = std::make_unique<FifoLine>(readEnd);
  // A raw pointer is kept so the test can still read what was sent after ownership moves into the
  // door.
  line = fifo.get();
  UseCallerLine(std::move(fifo));
  CloseComm();
  KeepCallerScreen();
  StartRemoteCall();
  ScopedVariable comspec("COMSPEC", std::nullopt);
  ScopedVariable shell("SHELL",
                       Script("shell.sh", "printf '\\rdir\\r' > caller\necho ran > marker\n"));
  Display("Your choice: ", 15, 0, 0, 0, 3, 1);

  TypeLocal(kF5);
  // GetInput sees the F5, runs the shell, and then reads the caller's "dir" from the pipe.
  GetInput(0, 0, 10, 0);

  EXPECT_TRUE(Exists("marker"));
  EXPECT_EQ(Door.InputText, "dir");
  Screen caller;
  caller.FeedCp437(line->sent);
  // The prompt is redrawn on its own row with the typed text after it.
  EXPECT_EQ(caller.Row(3), "Your choice: dir") << caller.Dump();
  EXPECT_FALSE(caller.Contains("Press ENTER to continue")) << caller.Dump();
  ::close(keepOpen);
  ::close(readEnd);
}

}  // namespace
}  // namespace gatepost::testing
