// Tests pretend to run on an older system to see the start-up check turn a door away.
#pragma once

namespace gatepost {

void SetReportedDosVersion(int major, int minor);

}  // namespace gatepost
