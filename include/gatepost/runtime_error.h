// The numbered run-time errors and the end of the program.
#pragma once

#include <exception>

namespace gatepost {

// Error numbers the platform layer raises.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// A failure of a toolkit or game step; each group of routines catches it and runs its trap.
struct RuntimeError : std::exception {
  RuntimeError(int number, int line = 0) : Number(number), Line(line) {}
  const char* what() const noexcept override { return "gatepost run-time error"; }
  int Number;
  int Line;
};

[[noreturn]] void RaiseError(int number);

// Maps an errno value onto the run-time error numbers.
int ErrorNumberFromErrno(int error);

// Thrown by EndProgram; the program's entry catches it, puts the terminal back and returns
// the code. Tests catch it to see that a routine ended the program.
struct ProgramEnded {
  int ExitCode;
};

}  // namespace gatepost
