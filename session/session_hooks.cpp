/*
 * Fills the lower layers' session hooks with this layer's routines: CheckTime, the time-check due
 * query, the carrier test, DoorExit as the call's end, and the drop-file family test.
 */
#include "session/session_hooks.h"

#include <gatepost/check_time.h>
#include <gatepost/door_exit.h>

#include "door/session_hooks.h"
#include "dropfiles/drop_file_kinds.h"
#include "session/time_watch.h"

namespace gatepost {

void InstallSessionHooks() {
  SetSessionHooks(SessionHooks{.WatchTime = CheckTime,
                               .TimeWatchDue = MillisecondsUntilTimeCheck,
                               .CarrierLost = CarrierLost,
                               .EndCall = DoorExit,
                               .PcboardFamily = IsPcboardFamily});
}

}  // namespace gatepost
