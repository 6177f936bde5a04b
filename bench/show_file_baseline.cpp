// The least a program does to show a screen file: it opens the file named by its argument,
// writes it to its standard output (the caller's line) in big writes and exits. bench/
// show_file.sh measures the door's file display against it.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace {

std::array<char, 64 * 1024> buffer;

bool WriteAll(const char* bytes, ssize_t count) {
  while (count > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, static_cast<std::size_t>(count));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= written;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const int file = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (file < 0) return 1;
  for (;;) {
    const ssize_t count = read(file, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count == 0 ? 0 : 1;
    if (!WriteAll(buffer.data(), count)) return 1;
  }
}
