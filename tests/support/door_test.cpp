/*
 * Sets up and tears down the shared fixture. SetUp installs a platform of fake clock, captured
 * console, pipe-fed keyboard and lending opener, lends a memory line, and moves into a fresh
 * temporary folder. TearDown undoes these steps and deletes the folder. The Use helpers reinstall
 * the current platform with one member swapped.
 */
#include "tests/support/door_test.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <gatepost/comm.h>
#include <gatepost/data_files.h>
#include <gatepost/door_record.h>

#include "door/system_log.h"
#include "session/session_hooks.h"

namespace gatepost::testing {

void DoorTest::SetUp() {
  // The keyboard reads the pipe's read end, and TypeLocal writes into the other end.
  ASSERT_EQ(::pipe(keyPipe_), 0);
  keyboard_ = LocalKeyboard(keyPipe_[0]);
  ResetRun(Platform{&clock, &localConsole_, &keyboard_, LendingOpener()});
  SetInstalledDataFolder("");
  SetSystemLogPath("");  // a test's failures stay out of the machine's log
  InstallSessionHooks();
  auto memory = std::make_unique<MemoryLine>();
  line = memory.get();
  UseCallerLine(std::move(memory));
  // Zeroing closes after this close lets a test count only the closes it causes itself.
  CloseComm();  // the line is there for OpenComm; a remote call opens it
  line->closes = 0;
  char pattern[] = "/tmp/gatepost-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  folder_ = pattern;
  // getcwd with a null buffer allocates the text, which is copied and then freed.
  char* previous = ::getcwd(nullptr, 0);
  previousFolder_ = previous;
  ::free(previous);
  ASSERT_EQ(::chdir(folder_.c_str()), 0);
  Door.CrLf = "\r\n";
}

void DoorTest::TearDown() {
  ResetRun(Platform{});
  SetSystemLogPath(kSystemLogPath);
  ForgetLentLine();
  ::close(keyPipe_[0]);
  ::close(keyPipe_[1]);
  // Leaves the folder before deleting it; each failure here is reported without stopping the rest
  // of the cleanup.
  if (::chdir(previousFolder_.c_str()) != 0)
    ADD_FAILURE() << "cannot go back to " << previousFolder_;
  std::string remove = "rm -rf '" + folder_ + "'";
  if (std::system(remove.c_str()) != 0) ADD_FAILURE() << "cannot remove " << folder_;
}

void DoorTest::UseClock(Clock* other) {
  Platform platform = CurrentPlatform();
  platform.clock = other;
  InstallPlatform(std::move(platform));
}

void DoorTest::UseConsole(LocalConsole* other) {
  Platform platform = CurrentPlatform();
  platform.console = other;
  InstallPlatform(std::move(platform));
}

void DoorTest::StartRemoteCall() {
  OpenComm(1, 0, 8, 0, 0, 3);
  Door.LocalMode = 0;
  Door.AnsiMode = -1;
  Door.ColorMode = -1;
  Door.ScreenOn = -1;
  Door.BaudRate = "38400";
  Door.CursorRow = 1;
  Door.CursorCol = 1;
}

void DoorTest::StartHourLongRemoteCall() {
  StartRemoteCall();
  Door.MinutesLeft = 60;
  Door.MinutesRemaining = 60;
  // 14 * 60 + 5 = 845 minutes past midnight, which is the fixture clock's default 14:05.
  Door.DoorStartMinutes = 14 * 60 + 5;
  Door.TimeOfCallMinutes = Door.DoorStartMinutes;
}

void DoorTest::StartLocalCall() {
  Door.LocalMode = 1;
  Door.AnsiMode = -1;
  Door.ColorMode = -1;
  Door.ScreenOn = -1;
  Door.BaudRate = "LOCAL";
  Door.CursorRow = 1;
  Door.CursorCol = 1;
}

void DoorTest::TypeLocal(const std::string& bytes) {
  ASSERT_EQ(::write(keyPipe_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

void DoorTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
}

std::string DoorTest::ReadFile(const std::string& name) {
  // A file that cannot be opened reads back as the empty text.
  std::ifstream in(name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace gatepost::testing
