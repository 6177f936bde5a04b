#include "session/startup_notice.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <gatepost/comm.h>
#include <gatepost/runtime_error.h>

#include "door/lowlevel/output_gathering.h"
#include "door/serial/comm_control.h"
#include "session/caller_streams.h"

namespace gatepost {

namespace {

// The descriptor the board gave for the caller, -1 when the command line and drop file name
// none that is open (a serial port, a connection not yet made).
int HandedCallerDescriptor() {
  const LineChoice& choice = CurrentLineChoice();
  struct stat status {};
  if (choice.kind == LineChoice::Kind::Socket) {
    return ::fstat(choice.socketFd, &status) == 0 && S_ISSOCK(status.st_mode) ? choice.socketFd
                                                                              : -1;
  }
  if (choice.kind == LineChoice::Kind::Stdio || CallerOnStandardStreams()) return STDOUT_FILENO;
  return -1;
}

}  // namespace

void TellCallerDoorCouldNotStart() {
  const std::string line = std::string("\r\n") + kCouldNotStartNotice + "\r\n";
  const int fd = HandedCallerDescriptor();
  if (fd >= 0) {
    // Never waits for a caller who takes nothing: the door is on its way out.
    const ssize_t sent = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno == ENOTSOCK) {
      const ssize_t written = ::write(fd, line.data(), line.size());
      (void)written;
    }
    return;
  }
  if (!CommOpen()) return;
  try {
    WriteString(line);
    FlushGatheredOutput();
  } catch (const RuntimeError&) {
    // The line is gone: there is nobody to tell.
  } catch (const ProgramEnded&) {
  }
}

}  // namespace gatepost
