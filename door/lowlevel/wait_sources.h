// Descriptors that parts of the door want looked after while it waits (the sysop socket and
// the terminals attached to it), and timers they want run. Every wait of the door polls the
// descriptors along with its own and runs the callback of each one that is ready, and of each
// timer that is due. A source that is never ready costs nothing: it sits in the poll set and
// never wakes the door; a timer wakes it once.
#pragma once

#include <poll.h>

#include <functional>

namespace gatepost {

using WaitCallback = std::function<void(short revents)>;

// Watches fd for the poll events; returns the id that unregisters it.
int RegisterWaitSource(int fd, short events, WaitCallback onReady);
// Safe from inside a callback, its own included.
void UnregisterWaitSource(int id);
// The events a source is watched for from the next poll on.
void SetWaitSourceEvents(int id, short events);

// Runs onDue once, in the first wait that finds `milliseconds` gone by on the clock; a wait
// sleeps no longer than that. Returns the id that cancels it.
int StartWaitTimer(long milliseconds, std::function<void()> onDue);
// Safe from inside a callback, and for a timer already run.
void CancelWaitTimer(int id);

// poll(2) through the clock over the given descriptors and every registered source; the
// callbacks of the sources that are ready and of the timers that are due run before it returns.
// Returns how many of the given descriptors are ready (0 on time-out or when only sources were).
int PollWithWaitSources(pollfd* fds, nfds_t count, int timeoutMs);

}  // namespace gatepost
