// The least a program can do on a caller's line: read it until it ends, then exit. The
// benchmarks measure the door's hang-up against it.
#include <unistd.h>

int main() {
  char bytes[4096];
  while (read(STDIN_FILENO, bytes, sizeof bytes) > 0) {
  }
  return 0;
}
