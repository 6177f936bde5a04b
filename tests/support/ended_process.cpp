/*
 * Forks a child that exits at once, reaps it, and returns its process number.
 */
#include "tests/support/ended_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace gatepost::testing {

long EndedProcessNumber() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace gatepost::testing
