#include "game_log.h"

#include <gatepost/error_trap.h>

namespace lagoon {

void LogGameFault(int number, const std::string& cause) {
  gatepost::LogError(number, 0, cause);
}

}  // namespace lagoon
