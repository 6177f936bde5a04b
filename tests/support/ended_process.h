// The number of a process that has come and gone, for what a door leaves behind when killed.
#pragma once

namespace gatepost::testing {

long EndedProcessNumber();

}  // namespace gatepost::testing
