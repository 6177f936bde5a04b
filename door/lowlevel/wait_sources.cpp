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

struct WaitTimer {
  int id;
  LocalTime started;
  long milliseconds;
  std::function<void()> onDue;
};

std::vector<WaitSource> sources;
std::vector<WaitTimer> timers;
int lastId = 0;

// The poll's time-out cut to the soonest timer's.
int UntilSoonestTimer(int timeoutMs) {
  if (timers.empty()) return timeoutMs;
  const LocalTime now = TheClock().Now();
  for (const WaitTimer& timer : timers) {
    const long left = std::max(0L, timer.milliseconds - MillisecondsBetween(timer.started, now));
    if (timeoutMs < 0 || left < timeoutMs) timeoutMs = static_cast<int>(left);
  }
  return timeoutMs;
}

// Each timer due is taken off before its callback runs, which may start or cancel timers.
void RunDueTimers() {
  if (timers.empty()) return;
  const LocalTime now = TheClock().Now();
  std::vector<int> due;
  for (const WaitTimer& timer : timers) {
    if (MillisecondsBetween(timer.started, now) >= timer.milliseconds) due.push_back(timer.id);
  }
  for (int id : due) {
    auto found = std::find_if(timers.begin(), timers.end(),
                              [id](const WaitTimer& timer) { return timer.id == id; });
    if (found == timers.end()) continue;
    std::function<void()> onDue = std::move(found->onDue);
    timers.erase(found);
    onDue();
  }
}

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

int StartWaitTimer(long milliseconds, std::function<void()> onDue) {
  timers.push_back(WaitTimer{++lastId, TheClock().Now(), milliseconds, std::move(onDue)});
  return lastId;
}

void CancelWaitTimer(int id) {
  std::erase_if(timers, [id](const WaitTimer& timer) { return timer.id == id; });
}

int PollWithWaitSources(pollfd* fds, nfds_t count, int timeoutMs) {
  timeoutMs = UntilSoonestTimer(timeoutMs);
  if (sources.empty()) {
    const int ready = TheClock().Poll(fds, count, timeoutMs);
    RunDueTimers();
    return ready;
  }

  // The set and the ids stay between polls: a wait allocates nothing once they have grown.
  static std::vector<pollfd> set;
  static std::vector<int> ids;
  set.assign(fds, fds + count);
  ids.clear();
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
  if (ready <= ownReady) {
    RunDueTimers();
    return ownReady;
  }

  // A callback may unregister any source or register new ones, or wait itself (which polls
  // again through here): each is looked up again, from a copy of what this poll saw.
  struct Ready {
    int id;
    short revents;
  };
  std::vector<Ready> readySources;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (set[count + i].revents != 0) readySources.push_back(Ready{ids[i], set[count + i].revents});
  }
  for (const Ready& one : readySources) {
    auto found = std::find_if(sources.begin(), sources.end(),
                              [&](const WaitSource& source) { return source.id == one.id; });
    if (found == sources.end()) continue;
    WaitCallback onReady = found->onReady;
    onReady(one.revents);
  }
  RunDueTimers();
  return ownReady;
}

}  // namespace gatepost
