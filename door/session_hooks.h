// The calls the lower layers make on the session routines above them, and on the drop files
// beside them. The session installs its routines before a door runs; until then the time is
// not watched and the calls that end the call only end the program.
#pragma once

#include <cstdint>
#include <string>

namespace gatepost {

struct SessionHooks {
  // A pass of an input wait: the caller's idle and time limits (CheckTime).
  void (*WatchTime)(std::int32_t& lastKeyTime) = nullptr;
  // Milliseconds until WatchTime next has something to do, -1 when nothing is due before the
  // clock's next minute.
  long (*TimeWatchDue)(std::int32_t lastKeyTime) = nullptr;
  // An input wait found the caller gone (CarrierLost). Does not return.
  void (*CarrierLost)() = nullptr;
  // The sysop sends the caller back to the board (DoorExit). Does not return.
  void (*EndCall)(const std::string& mode) = nullptr;
  // Whether a drop-file kind carries the sysop-next flag (the kinds table's PCBoard family).
  bool (*PcboardFamily)(int kind) = nullptr;
};

void SetSessionHooks(const SessionHooks& hooks);

void RunTimeWatch(std::int32_t& lastKeyTime);
long TimeWatchDue(std::int32_t lastKeyTime);
[[noreturn]] void RunCarrierLost();
[[noreturn]] void RunEndCall(const std::string& mode);
// Whether the drop file start-up read is of the PCBoard family.
bool DropFileIsPcboardFamily();

}  // namespace gatepost
