// What `lagoon --help` and `lagoon --version` print.
#pragma once

#include <string>

namespace lagoon {

std::string UsageText();
std::string VersionText();

}  // namespace lagoon
