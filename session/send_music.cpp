#include <string>

#include <gatepost/comm.h>
#include <gatepost/error_trap.h>
#include <gatepost/toolkit_extras.h>

namespace gatepost {

void SendMusic(const std::string& music) {
  // For the caller's terminal alone; the local screen has no music to play.
  Guarded(TrapGroup::Core, [&] { WriteString("\x1b[M" + music + "\x0e"); });
}

}  // namespace gatepost
