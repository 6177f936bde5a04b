#include "game/game_log.h"

#include "door/error_trap.h"
#include "door/files.h"
#include "door/lowlevel/clock.h"
#include "door/runtime_error.h"

namespace lagoon {

void LogGameFault(int number, const std::string& cause) {
  using namespace gatepost;
  try {
    AppendToFile(kErrorLogName,
                 ErrorTrapLogLine(number, 0, DateText(), TimeText()) + "  " + cause + "\r\n");
  } catch (const RuntimeError&) {
    // Nothing more can be done about a log that cannot be written.
  }
}

}  // namespace lagoon
