/*
 * Turns output gathering on and off; turning it off first sends what is held.
 */
#include "door/lowlevel/output_gathering.h"

#include "door/lowlevel/local_console.h"
#include "door/serial/comm_control.h"

namespace gatepost {

namespace {
bool gathering = false;
}  // namespace

void GatherOutput(bool on) {
  // The flush runs while the flag still says gathering.
  if (!on) FlushGatheredOutput();
  gathering = on;
}

bool GatheringOutput() {
  return gathering;
}

void FlushGatheredOutput() {
  FlushCommOutput();
  Console().Flush();
}

}  // namespace gatepost
