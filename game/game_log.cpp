#include "game_log.h"

#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/time_of_day.h>

#include "plain_files.h"

namespace lagoon {

void LogGameFault(int number, const std::string& cause) {
  using namespace gatepost;
  try {
    AppendLocked(kErrorLogName,
                 ErrorTrapLogLine(number, 0, DateText(), TimeText()) + "  " + cause + "\r\n");
  } catch (const RuntimeError&) {
    // Nothing more can be done about a log that cannot be written.
  }
}

}  // namespace lagoon
