/*
 * Collects a descriptor's bytes in 4096-byte reads, each one after a poll that waits for the quiet
 * time.
 */
#include "tests/support/read_until_quiet.h"

#include <poll.h>
#include <unistd.h>

namespace gatepost::testing {

std::string ReadUntilQuiet(int fd, int quietMs) {
  std::string got;
  char bytes[4096];
  pollfd readable{fd, POLLIN, 0};
  while (::poll(&readable, 1, quietMs) > 0 && (readable.revents & POLLIN)) {
    ssize_t count = ::read(fd, bytes, sizeof bytes);
    // End of stream or a read error ends the collection.
    if (count <= 0) break;
    got.append(bytes, static_cast<std::size_t>(count));
  }
  return got;
}

}  // namespace gatepost::testing
