/// @file
/// The numbered run-time errors and the end of the program.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace gatepost {

/// Error numbers the platform layer raises.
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

/// A failure of a toolkit or game step; each group of routines catches it and runs its trap.
struct RuntimeError : std::exception {
  /// A failure with its error number, line and cause.
  RuntimeError(int number, int line = 0, std::string cause = {})
      : Number(number), Line(line), Cause(std::move(cause)) {}
  /// A fixed text: the number tells the failure.
  const char* what() const noexcept override { return "gatepost run-time error"; }
  /// The error number (ErrorNumber, or a door's own).
  int Number;
  /// The line number logged with it, 0 for none.
  int Line;
  /// What failed, where it is known, for the line under the error in GATEPOST.ERR: a path and
  /// the system's reason, the caller line that would not open, the drop-file line that did not
  /// parse, a line of a door's own data file. Empty when nothing more is known.
  std::string Cause;
  /// What the sysop can do about it, where that is known (the line after the cause). The trap
  /// works it out for the toolkit's own files when it is left empty.
  std::string Fix;
};

/// Raises the run-time error with that number.
[[noreturn]] void RaiseError(int number);
/// The same with its cause, e.g.
/// RaiseError(kInputPastEnd, "/srv/doors/lagoon/QUESTIONS.TXT line 12: no right answer").
[[noreturn]] void RaiseError(int number, std::string cause);
/// A file step that failed with the system's error number: the run-time error it maps onto,
/// with "path: the system's reason" as its cause.
[[noreturn]] void RaiseFileError(const std::string& path, int error);
/// "path: the system's reason".
std::string FileCause(const std::string& path, int error);

/// Maps an errno value onto the run-time error numbers.
int ErrorNumberFromErrno(int error);

/// Thrown by EndProgram; the program's entry catches it, puts the terminal back and returns
/// the code. Tests catch it to see that a routine ended the program.
struct ProgramEnded {
  /// The code the program returns.
  int ExitCode;
};

}  // namespace gatepost
