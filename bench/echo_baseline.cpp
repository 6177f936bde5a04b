// The least a program can do to echo a caller's key: read a byte from its terminal and write
// it back. The benchmarks measure the door's echo against it.
#include <termios.h>
#include <unistd.h>

int main() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  char byte;
  while (read(STDIN_FILENO, &byte, 1) == 1) {
    if (write(STDOUT_FILENO, &byte, 1) != 1) return 1;
  }
  return 0;
}
