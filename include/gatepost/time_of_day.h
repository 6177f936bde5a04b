/// @file
/// The time of day as the door reads it: from the system clock, or from the clock a test
/// installs.
#pragma once

#include <cstdint>
#include <string>

namespace gatepost {

/// Seconds after midnight, 0..86399.
std::int32_t SecondsNow();

/// "HH:MM:SS" of the present moment.
std::string TimeText();
/// "MM-DD-YYYY" of the present moment.
std::string DateText();

}  // namespace gatepost
