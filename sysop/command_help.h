// What `gatepost-sysop --help` and `--version` print.
#pragma once

#include <string>

namespace gatepost::sysop {

std::string UsageText();
std::string VersionText();

}  // namespace gatepost::sysop
