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
  // Only keys that came since the keyboard last sorted its bytes: keys left waiting in its
  // queue for the next prompt do not end the wait.
  kWatchNewLocalKeys = 1U << 2,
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

// Runs `task` once, the first time the door waits for keys with its output sent: work that
// must not hold back the caller's first screen. Null forgets a task not yet run.
void AfterFirstScreen(void (*task)());

// Output the caller line does not take at once waits here for room on `writeFd` (`readFd` is
// watched for the line's hang-up too). Meanwhile the door goes on looking after itself through
// the door watch.
enum class RoomOutcome {
  kRoom,      // the line takes output again
  kLineGone,  // the line hung up
  kGiveUp,    // the call is ending and the line has taken nothing for 10 seconds
};
RoomOutcome WaitForRoom(int writeFd, int readFd);

// A pause of the door (Delay): it lasts `milliseconds` on the clock, and meanwhile the door
// watch serves the sysop's hot keys and the call's limits.
void Pause(long milliseconds);

// What the door looks after while it waits outside an input, installed by the layer that knows
// the call's limits and the sysop's keys. It runs when new local keys have come (`newKeys`) and
// when the time it last asked for has come; it returns the milliseconds until it wants to run
// again (kNoTimeLimit: only on keys). It may end the call.
enum class Waiting {
  kPause,          // a pause: every hot key acts
  kStalledOutput,  // output waits for the line: F8 acts, other keys keep their turn
};
using DoorWatch = long (*)(Waiting waiting, bool newKeys);
void SetDoorWatch(DoorWatch watch);

// While one of these lives, waits do not run the door watch: the watch's own steps (the time
// check's goodbye and its re-open pause) never start it again.
class DoorWatchOff {
 public:
  DoorWatchOff();
  ~DoorWatchOff();
  DoorWatchOff(const DoorWatchOff&) = delete;
  DoorWatchOff& operator=(const DoorWatchOff&) = delete;
};

// The call is ending (the exit routine or a limit's goodbye has begun): waits no longer run the
// door watch, and output the line does not take for 10 seconds is dropped. False again for a new
// run (tests).
void SetCallEnding(bool ending);
bool CallEnding();

}  // namespace gatepost
