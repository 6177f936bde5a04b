#include "door/lowlevel/wait.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <utility>

#include <gatepost/comm.h>
#include "door/lowlevel/clock.h"
#include "door/lowlevel/idle_memory.h"
#include "door/lowlevel/local_console.h"
#include "door/lowlevel/local_keyboard.h"
#include "door/lowlevel/output_gathering.h"
#include "door/lowlevel/wait_sources.h"

#include "door/serial/comm_control.h"
#include "door/serial/hangup_signal.h"

namespace gatepost {

namespace {

// A line whose carrier poll() cannot see, or that has no descriptor at all, is looked at
// this often.
constexpr long kLookAtLineMs = 1000;
// How long an ending call waits for a line that takes nothing.
constexpr long kEndingOutputMs = 10000;

DoorWatch doorWatch = nullptr;
int doorWatchOffCount = 0;
bool callEnding = false;
void (*firstScreenTask)() = nullptr;

constexpr short kHangUpEvents = POLLHUP | POLLRDHUP | POLLERR | POLLNVAL;

// The descriptors of one poll, and where each kind of them sits: the caller line's two, the
// hang-up signal and the keyboard at most.
struct PollSet {
  std::array<pollfd, 4> fds{};
  nfds_t count = 0;
  int lineRead = -1;
  int lineWrite = -1;
  int hangupSignal = -1;
  int keyboard = -1;

  int Add(int fd, short events) {
    fds[count] = pollfd{fd, events, 0};
    return static_cast<int>(count++);
  }
  short Events(int at) const { return at >= 0 ? fds[static_cast<std::size_t>(at)].revents : 0; }
};

// The caller line's descriptors for a hang-up (and for input when `input`), and the hang-up
// signal while it can still tell the door something.
void AddLine(PollSet& set, bool input) {
  if (CommOpen()) {
    const int pollFd = input ? CommPollFd() : -1;
    const int readFd = pollFd >= 0 ? pollFd : CommReadFd();
    const int writeFd = CommWriteFd();
    const short events = pollFd >= 0 ? POLLIN | POLLRDHUP : POLLRDHUP;
    if (readFd >= 0) set.lineRead = set.Add(readFd, events);
    if (writeFd >= 0 && writeFd != readFd) set.lineWrite = set.Add(writeFd, 0);
  }
  if (CallerLineHeld() && !CarrierLostLatched() && HangupSignalFd() >= 0) {
    set.hangupSignal = set.Add(HangupSignalFd(), POLLIN);
  }
}

bool LineHungUp(const PollSet& set) {
  return (set.Events(set.lineRead) & kHangUpEvents) != 0 ||
         (set.Events(set.lineWrite) & kHangUpEvents) != 0 || set.Events(set.hangupSignal) != 0;
}

// A hang-up seen by the poll: the carrier-lost event acts now.
void ActOnHangUp() {
  if (CommOpen()) {
    WatchCarrier();
  } else {
    LatchCarrierLost();
  }
}

int PollTimeout(long milliseconds) {
  return milliseconds < 0 ? -1 : static_cast<int>(std::min(milliseconds, 86400000L));
}

// One poll of the set and of every registered wait source (whose callbacks run meanwhile).
int PollAll(PollSet& set, long timeout) {
  return PollWithWaitSources(set.fds.data(), set.count, PollTimeout(timeout));
}

// Bytes the line already holds need no wait; a line without a descriptor can only be looked at.
bool CallerInputBuffered(bool& lineWithoutDescriptor) {
  if (!CommOpen() || CommPollFd() >= 0) return false;
  if (CharsWaiting() == 1) return true;
  lineWithoutDescriptor = CommOpen();
  return false;
}

bool DoorWatchOn() {
  return doorWatch != nullptr && doorWatchOffCount == 0 && !callEnding;
}

// The door watch's next turn, kNoTimeLimit when it is off.
long RunDoorWatch(Waiting waiting, bool newKeys) {
  return DoorWatchOn() ? doorWatch(waiting, newKeys) : kNoTimeLimit;
}

// What is left of a wait of `due` milliseconds (kNoTimeLimit: none) once `since` has passed.
long Remaining(long due, const LocalTime& since) {
  if (due < 0) return due;
  return std::max(0L, due - MillisecondsBetween(since, TheClock().Now()));
}

}  // namespace

WaitResult WaitFor(unsigned watch, long milliseconds) {
  FlushGatheredOutput();
  const bool input = (watch & kWatchCallerInput) != 0;
  const bool newKeysOnly = (watch & kWatchNewLocalKeys) != 0;
  const bool keys = (watch & kWatchLocalKeys) != 0 || newKeysOnly;
  const unsigned long fedAtStart = Keyboard().FedBytes();
  // Keys this wait is for are there (a source's callback may have given the keyboard some).
  const auto keysWaiting = [&] {
    if (!keys) return false;
    if (newKeysOnly) return Keyboard().HasUnsortedBytes() || Keyboard().FedBytes() != fedAtStart;
    return Keyboard().HasPending();
  };
  if (keys && firstScreenTask != nullptr) std::exchange(firstScreenTask, nullptr)();
  const LocalTime start = TheClock().Now();
  PollSet set;
  // Before the first poll the whole wait is left: no second look at the clock.
  bool polled = false;
  for (;;) {
    WaitResult result;
    bool lookAtLine = false;
    result.localKey = keysWaiting();
    result.callerInput = input && CallerInputBuffered(lookAtLine);
    // With something ready already, one look at everything else and no sleep.
    const bool readyNow = result.localKey || result.callerInput;

    long left = milliseconds;
    if (readyNow) {
      left = 0;
    } else if (milliseconds >= 0 && polled) {
      left = milliseconds - MillisecondsBetween(start, TheClock().Now());
      if (left <= 0) return result;
    } else if (milliseconds == 0) {
      return result;
    }
    set = PollSet{};
    AddLine(set, input);
    if (keys && Keyboard().PollFd() >= 0) set.keyboard = set.Add(Keyboard().PollFd(), POLLIN);
    lookAtLine = lookAtLine || (CommOpen() && CommCarrierNeedsLooks());
    long timeout = lookAtLine ? Sooner(left, kLookAtLineMs) : left;

    polled = true;
    GiveBackIdleMemory(left);
    if (PollAll(set, timeout) <= 0 && !keysWaiting()) {
      if (lookAtLine) WatchCarrier();
      if (readyNow) return result;
      continue;
    }
    if (LineHungUp(set)) {
      ActOnHangUp();
    } else if (set.lineRead >= 0 || set.lineWrite >= 0) {
      NoteCarrierAnswered();
    }
    result.callerInput = result.callerInput || (set.Events(set.lineRead) & POLLIN) != 0;
    result.localKey = set.Events(set.keyboard) != 0 || keysWaiting();
    if (result.localKey || result.callerInput) return result;
  }
}

void Pause(long milliseconds) {
  if (milliseconds <= 0) return;
  FlushGatheredOutput();
  const LocalTime start = TheClock().Now();
  // Keys typed while the door was busy act now, at the start of the pause.
  long watchDue = RunDoorWatch(Waiting::kPause, Keyboard().HasPending());
  for (;;) {
    const LocalTime before = TheClock().Now();
    const long left = milliseconds - MillisecondsBetween(start, before);
    if (left <= 0) return;
    if (!DoorWatchOn()) {
      WaitFor(kWatchTimeOnly, left);
      continue;
    }
    const WaitResult ready = WaitFor(kWatchNewLocalKeys, Sooner(left, watchDue));
    watchDue = Remaining(watchDue, before);
    if (ready.localKey || watchDue == 0) watchDue = RunDoorWatch(Waiting::kPause, ready.localKey);
  }
}

RoomOutcome WaitForRoom(int writeFd, int readFd) {
  // The 10 seconds count from this wait's start, or from the moment the call began to end.
  LocalTime endingFrom = TheClock().Now();
  bool endingCounted = callEnding;
  long watchDue = 0;
  for (;;) {
    const bool watching = DoorWatchOn();
    if (watching && watchDue == 0) {
      watchDue = RunDoorWatch(Waiting::kStalledOutput, false);
      continue;
    }
    long timeout = kNoTimeLimit;
    if (callEnding) {
      if (!endingCounted) {
        endingFrom = TheClock().Now();
        endingCounted = true;
      }
      timeout = kEndingOutputMs - MillisecondsBetween(endingFrom, TheClock().Now());
      if (timeout <= 0) return RoomOutcome::kGiveUp;
    } else if (watching) {
      timeout = watchDue;
    }
    // The stall is the caller's: the sysop's screen (and the status clock on it) goes on.
    Console().Flush();
    const LocalTime before = TheClock().Now();
    PollSet set;
    int room = set.Add(writeFd, POLLOUT);
    if (readFd >= 0 && readFd != writeFd) set.lineRead = set.Add(readFd, POLLRDHUP);
    if (!CarrierLostLatched() && HangupSignalFd() >= 0) {
      set.hangupSignal = set.Add(HangupSignalFd(), POLLIN);
    }
    if (watching && Keyboard().PollFd() >= 0) set.keyboard = set.Add(Keyboard().PollFd(), POLLIN);

    const unsigned long fedBefore = Keyboard().FedBytes();
    int ready = PollAll(set, timeout);
    if (watching) watchDue = Remaining(watchDue, before);
    const bool fedKeys = Keyboard().FedBytes() != fedBefore;
    if (ready <= 0 && !(watching && fedKeys)) continue;
    if ((set.Events(room) & kHangUpEvents) != 0 || LineHungUp(set)) return RoomOutcome::kLineGone;
    if ((set.Events(room) & POLLOUT) != 0) return RoomOutcome::kRoom;
    // Keys may come from the keyboard or from a source's callback (an attached sysop).
    if (watching && (set.Events(set.keyboard) != 0 || fedKeys)) {
      watchDue = RunDoorWatch(Waiting::kStalledOutput, true);
    }
  }
}

long Sooner(long a, long b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

void AfterFirstScreen(void (*task)()) {
  firstScreenTask = task;
}

void SetDoorWatch(DoorWatch watch) {
  doorWatch = watch;
}

DoorWatchOff::DoorWatchOff() {
  ++doorWatchOffCount;
}

DoorWatchOff::~DoorWatchOff() {
  --doorWatchOffCount;
}

void SetCallEnding(bool ending) {
  callEnding = ending;
}

bool CallEnding() {
  return callEnding;
}

}  // namespace gatepost
