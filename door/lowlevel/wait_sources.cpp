#include "door/lowlevel/wait_sources.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "door/lowlevel/clock.h"

namespace gatepost {

namespace {

struct WaitSource {
  int id;
  int fd;
  short events;
  WaitCallback onReady;
};

std::vector<WaitSource> sources;
int lastId = 0;

}  // namespace

int RegisterWaitSource(int fd, short events, WaitCallback onReady) {
  sources.push_back(WaitSource{++lastId, fd, events, std::move(onReady)});
  return lastId;
}

void UnregisterWaitSource(int id) {
  std::erase_if(sources, [id](const WaitSource& source) { return source.id == id; });
}

void SetWaitSourceEvents(int id, short events) {
  for (WaitSource& source : sources) {
    if (source.id == id) source.events = events;
  }
}

int PollWithWaitSources(pollfd* fds, nfds_t count, int timeoutMs) {
  if (sources.empty()) return TheClock().Poll(fds, count, timeoutMs);

  std::vector<pollfd> set(fds, fds + count);
  std::vector<int> ids;
  for (const WaitSource& source : sources) {
    set.push_back(pollfd{source.fd, source.events, 0});
    ids.push_back(source.id);
  }
  int ready = TheClock().Poll(set.data(), set.size(), timeoutMs);
  int ownReady = 0;
  for (nfds_t i = 0; i < count; ++i) {
    fds[i].revents = set[i].revents;
    if (fds[i].revents != 0) ++ownReady;
  }
  if (ready <= ownReady) return ownReady;

  // A callback may unregister any source or register new ones: each is looked up again.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const short revents = set[count + i].revents;
    if (revents == 0) continue;
    auto found = std::find_if(sources.begin(), sources.end(),
                              [&](const WaitSource& source) { return source.id == ids[i]; });
    if (found == sources.end()) continue;
    WaitCallback onReady = found->onReady;
    onReady(revents);
  }
  return ownReady;
}

}  // namespace gatepost
