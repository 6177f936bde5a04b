// The door's one way to wait. Every wait (input, Delay, pauses, output waiting for the line)
// blocks in one poll() on all that can need the door, and sleeps until its own time is up:
// nothing else wakes it. Every wait watches the caller line for a hang-up (the carrier-lost
// event then acts at once), the hang-up signal, and the registered wait sources (their
// callbacks run when they are ready).
#pragma once

namespace gatepost {

// What a wait returns for before its time is up.
enum WaitWatch : unsigned {
  kWatchTimeOnly = 0,
  kWatchCallerInput = 1U << 0,
  kWatchLocalKeys = 1U << 1,
};

struct WaitResult {
  bool callerInput = false;  // bytes from the caller wait to be read
  bool localKey = false;     // a key waits on the local keyboard
};

inline constexpr long kNoTimeLimit = -1;

// The nearer of two waits in milliseconds, either of which may be kNoTimeLimit.
long Sooner(long a, long b);

// Output gathered so far goes out first; then the wait blocks until something watched is ready
// or `milliseconds` (kNoTimeLimit: no limit) have passed on the clock.
WaitResult WaitFor(unsigned watch, long milliseconds);

// Output the caller line does not take at once waits here for room on `writeFd` (`readFd` is
// watched for the line's hang-up too). Meanwhile the door goes on looking after itself through
// the stalled-output watch.
enum class RoomOutcome {
  kRoom,      // the line takes output again
  kLineGone,  // the line hung up
  kGiveUp,    // the call is ending and the line has taken nothing for 10 seconds
};
RoomOutcome WaitForRoom(int writeFd, int readFd);

// What the door looks after while output waits for the line, installed by the layer that knows
// the call's limits. It runs when new local keys have come (`newKeys`) and when the time it
// last asked for has come; it returns the milliseconds until it wants to run again
// (kNoTimeLimit: only on keys). It may end the call.
using StalledOutputWatch = long (*)(bool newKeys);
void SetStalledOutputWatch(StalledOutputWatch watch);

// The call is ending (the exit routine has begun): output waits no longer watch anything, and
// output the line does not take for 10 seconds is dropped. False again for a new run (tests).
void SetCallEnding(bool ending);
bool CallEnding();

}  // namespace gatepost
