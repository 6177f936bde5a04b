// The least a program can do to echo a caller's key: read a byte from its terminal and write
// it back. The benchmarks measure the door's echo against it.
//
// With --as-a-door it does the least a door must do for the same key: it waits in one poll on
// its line, on a listening socket (a sysop's terminal may attach at any moment) and on a pipe
// (where a hang-up signal is told), and echoes the key as a prompt draws it, at its place and
// in its colour (a cursor position, a colour, the key, the colour reset). What the door spends
// beyond that is its own bookkeeping.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

int EchoBytes() {
  char byte;
  while (read(STDIN_FILENO, &byte, 1) == 1) {
    if (write(STDOUT_FILENO, &byte, 1) != 1) return 1;
  }
  return 0;
}

int EchoAsADoor() {
  char folder[] = "/tmp/echo-baseline-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s/node1.sock", folder);
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const bool listening =
      listener >= 0 && bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      listen(listener, 8) == 0;
  // Polled as a door's is, though nobody needs to reach it by its name: the program ends by a
  // signal and leaves nothing behind.
  unlink(address.sun_path);
  rmdir(folder);
  int hangUp[2];
  if (!listening || pipe(hangUp) != 0) return 1;
  int column = 14;
  for (;;) {
    pollfd waits[3] = {
        {STDIN_FILENO, POLLIN | POLLRDHUP, 0}, {hangUp[0], POLLIN, 0}, {listener, POLLIN, 0}};
    if (poll(waits, 3, -1) < 0) continue;
    char byte;
    if (read(STDIN_FILENO, &byte, 1) != 1) return 0;
    char echo[32];
    const int length =
        std::snprintf(echo, sizeof echo, "\x1b[3;%df\x1b[1;37;40m%c\x1b[0m", column, byte);
    column = column < 70 ? column + 1 : 14;
    if (write(STDOUT_FILENO, echo, static_cast<std::size_t>(length)) != length) return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    cfmakeraw(&modes);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  }
  if (argc > 1 && std::string_view(argv[1]) == "--as-a-door") return EchoAsADoor();
  return EchoBytes();
}
