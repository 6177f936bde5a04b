/*
 * Records the door's exit code and ends the program by throwing it.
 */
#include <gatepost/exit_code.h>

#include <gatepost/runtime_error.h>

namespace gatepost {

namespace {

int recordedCode = 0;

}  // namespace

void SetExitCode(int code) {
  // Only the low byte is kept: 257 records 1.
  recordedCode = code & 255;
}

int RecordedExitCode() {
  return recordedCode;
}

void EndProgram() {
  throw ProgramEnded{recordedCode};
}

}  // namespace gatepost
