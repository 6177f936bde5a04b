// The fixture most unit tests start from: a fresh door record, a fake clock, the local console
// captured into a text, a scripted local keyboard, a caller line in memory, and a temporary
// current folder (GATEPOST.ERR and drop files land there).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "door/lowlevel/local_keyboard.h"
#include "door/platform.h"
#include "tests/support/captured_console.h"
#include "tests/support/fake_clock.h"
#include "tests/support/lent_line.h"
#include "tests/support/memory_line.h"

namespace gatepost::testing {

class DoorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A remote call on the memory line (LocalMode 0, ANSI and colour on, screen on).
  void StartRemoteCall();
  // A remote call with an hour left, the call and the door both begun at the clock's 14:05.
  void StartHourLongRemoteCall();
  // A local call (LocalMode 1, ANSI and colour on, screen on).
  void StartLocalCall();

  // Keys the sysop types on the local keyboard (raw terminal bytes, e.g. "\x1b[A").
  void TypeLocal(const std::string& bytes);
  // Bytes the caller types.
  void TypeRemote(const std::string& bytes) { line->Type(bytes); }

  // Writes a file (relative to the temporary folder) and reads one back.
  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name);
  std::string Folder() const { return folder_; }

  // Another clock or local console in the platform record, the rest kept (null: the system
  // clock, no local terminal).
  void UseClock(Clock* other);
  void UseConsole(LocalConsole* other);

  FakeClock clock{LocalTime{1994, 1, 15, 14, 5, 0, 0}};
  std::string console;  // everything written to the local console
  MemoryLine* line = nullptr;

 private:
  CapturedConsole localConsole_{console};
  LocalKeyboard keyboard_{-1};
  int keyPipe_[2] = {-1, -1};
  std::string folder_;
  std::string previousFolder_;
};

}  // namespace gatepost::testing
