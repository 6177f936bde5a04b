#include <gatepost/delay.h>

#include <poll.h>

#include "door/lowlevel/clock.h"
#include "door/lowlevel/idle_watch.h"
#include "door/lowlevel/local_keyboard.h"

namespace gatepost {

namespace {

IdleWatch idleWatch = nullptr;

long MillisecondsOfDay(const LocalTime& t) {
  return ((t.Hour * 60L + t.Minute) * 60L + t.Second) * 1000L + t.Millisecond;
}

// Milliseconds from `from` to `to`, allowing for one midnight between them.
long Elapsed(const LocalTime& from, const LocalTime& to) {
  long elapsed = MillisecondsOfDay(to) - MillisecondsOfDay(from);
  return elapsed < 0 ? elapsed + 86400000L : elapsed;
}

// Waits up to `seconds`, returning early when the local keyboard has a key (if watched).
void Wait(int seconds, bool watchKeyboard) {
  if (seconds <= 0) return;
  const long total = seconds * 1000L;
  const LocalTime start = TheClock().Now();
  for (;;) {
    long left = total - Elapsed(start, TheClock().Now());
    if (left <= 0) return;
    int slice = static_cast<int>(left < 1000 ? left : 1000);
    pollfd key{Keyboard().PollFd(), POLLIN, 0};
    bool keyboard = watchKeyboard && key.fd >= 0;
    if (watchKeyboard && Keyboard().HasPending()) return;
    int ready = TheClock().Poll(keyboard ? &key : nullptr, keyboard ? 1 : 0, slice);
    if (keyboard && ready > 0 && (key.revents & POLLIN)) return;
    RunIdleWatch();
  }
}

}  // namespace

void Delay(int seconds) {
  Wait(seconds, false);
}

void PauseForLocalKey(int seconds) {
  Wait(seconds, true);
  Keyboard().NextKey();
}

void SetIdleWatch(IdleWatch watch) {
  idleWatch = watch;
}

void RunIdleWatch() {
  if (idleWatch != nullptr) idleWatch();
}

}  // namespace gatepost
