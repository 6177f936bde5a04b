#include <string>

#include "door/error_trap.h"
#include "door/serial/comm.h"
#include "door/toolkit_extras.h"

namespace gatepost {

void SendMusic(const std::string& music) {
  // For the caller's terminal alone; the local screen has no music to play.
  Guarded(TrapGroup::Core, [&] { WriteString("\x1b[M" + music + "\x0e"); });
}

}  // namespace gatepost
