// What the text drop-file tests share: a board's file written into the test's folder and
// named by DropFilePath, field checks as tables, and the ways a reader or writer ends a run.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gatepost/door_record.h>
#include <gatepost/drop_files.h>
#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>

#include "door/files.h"
#include "tests/support/door_test.h"

namespace gatepost::testing {

// One expected door-record value; numbers and texts alike are compared as text.
struct FieldCase {
  FieldCase(const char* field, const std::string& actualValue, const std::string& expectedValue)
      : name(field), actual(actualValue), expected(expectedValue) {}
  FieldCase(const char* field, long actualValue, long expectedValue)
      : name(field), actual(std::to_string(actualValue)), expected(std::to_string(expectedValue)) {}
  const char* name;
  std::string actual;
  std::string expected;
};

inline void ExpectFields(const std::vector<FieldCase>& cases) {
  for (const FieldCase& field : cases)
    EXPECT_EQ(field.actual, field.expected) << field.name;
}

class TextDropFileTest : public DoorTest {
 protected:
  // The lines with CR LF after each, as a board writes them.
  static std::string CrLf(const std::vector<std::string>& lines) { return JoinCrLf(lines); }

  // Writes the file into the test's folder and points DropFilePath at it.
  void GiveDropFile(const std::string& name, const std::string& bytes) {
    WriteFile(name, bytes);
    Door.DropFilePath = Folder() + "/" + name;
  }

  // Runs a reader or writer: true when it ended the program.
  static bool Ends(void (*routine)()) {
    try {
      routine();
    } catch (const ProgramEnded&) {
      return true;
    }
    return false;
  }

  // Runs a routine that should end in the error trap; the error number it logged (0 when the
  // routine returned or ended some other way).
  int TrappedError(void (*routine)()) {
    SetPendingError(0, 0);
    if (!Ends(routine)) return 0;
    std::string log = ReadFile(kErrorLogName);
    if (log.find("Gatepost: ERROR # ") != 0) return 0;
    return PendingErrorNumber();
  }

  // Runs read-then-write in a child process that cannot write into the test's folder (a
  // folder without write permission, entered as an unprivileged user when the tests run as
  // root). True when the writer ended in the error trap.
  bool WriteFailsInReadOnlyFolder(void (*reader)(), void (*writer)()) {
    if (::chmod(Folder().c_str(), 0555) != 0) return false;
    ::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      reader();
      bool ended = Ends(writer);
      ::_exit(ended && PendingErrorNumber() != 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(Folder().c_str(), 0755);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Runs the writer with room for only `bytes` bytes in any file, as on a full disk. True when
  // it ended in the error trap.
  static bool WriteFailsOnFullDisk(void (*writer)(), rlim_t bytes) {
    rlimit saved{};
    if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    sighandler_t previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = bytes;
    SetPendingError(0, 0);
    bool ended = ::setrlimit(RLIMIT_FSIZE, &small) == 0 && Ends(writer);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    return ended && PendingErrorNumber() != 0;
  }
};

}  // namespace gatepost::testing
