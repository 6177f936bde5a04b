/*
 * Forwards session events to the hooks that SetSessionHooks installed; a hook that is not set is
 * skipped, or gives -1 or false.
 */
#include "door/session_hooks.h"

#include <gatepost/door_record.h>
#include <gatepost/exit_code.h>

namespace gatepost {

namespace {

SessionHooks hooks;

}  // namespace

void SetSessionHooks(const SessionHooks& installed) {
  hooks = installed;
}

void RunTimeWatch(std::int32_t& lastKeyTime) {
  if (hooks.WatchTime != nullptr) hooks.WatchTime(lastKeyTime);
}

long TimeWatchDue(std::int32_t lastKeyTime) {
  return hooks.TimeWatchDue != nullptr ? hooks.TimeWatchDue(lastKeyTime) : -1;
}

void RunCarrierLost() {
  if (hooks.CarrierLost != nullptr) hooks.CarrierLost();
  // EndProgram runs even when no hook is set, so carrier loss and an ended call end the program
  // once any hook returns.
  EndProgram();
}

void RunEndCall(const std::string& mode) {
  if (hooks.EndCall != nullptr) hooks.EndCall(mode);
  EndProgram();
}

bool DropFileIsPcboardFamily() {
  return hooks.PcboardFamily != nullptr && hooks.PcboardFamily(Door.DropFileType);
}

}  // namespace gatepost
