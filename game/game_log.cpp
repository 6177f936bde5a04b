/*
 * Hands game faults to the toolkit's LogError, adding no text.
 */
#include "game_log.h"

#include <gatepost/error_trap.h>

namespace lagoon {

void LogGameFault(int number, const std::string& cause, const std::string& fix) {
  gatepost::LogError(number, 0, cause, fix);
}

}  // namespace lagoon
