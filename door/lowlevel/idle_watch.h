// What a long wait does after each slice of at most a second: start-up sets it to look after
// the caller line, so that a carrier lost during a pause ends the call.
#pragma once

namespace gatepost {

using IdleWatch = void (*)();
void SetIdleWatch(IdleWatch watch);
void RunIdleWatch();

}  // namespace gatepost
