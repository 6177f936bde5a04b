/// @file
/// The time watch: the caller's time limit, the keyboard time-out and the lost carrier.
/// GetInput runs it on every pass of its wait; a door's own waiting loop may call it too.
#pragma once

#include <cstdint>

#include <gatepost/time_of_day.h>

namespace gatepost {

/// Ends the run when the caller has been idle too long or the time is up; otherwise puts the
/// local cursor back and, on a serial port, re-opens the line in the idle windows. lastKeyTime is a
/// copy of LastKeyTime (a value below 1 counts as now).
void CheckTime(std::int32_t& lastKeyTime);

/// The caller has gone: a word for the sysop, then the exit without messages. Never returns.
[[noreturn]] void CarrierLost();

}  // namespace gatepost
