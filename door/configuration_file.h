// The configuration file start-up reads. It stays open after start-up: the GTUSER.BBS reader
// takes a port and a node line from it, and the door's entry closes it.
#pragma once

#include <string>

#include "door/files.h"

namespace gatepost {

// Opens the file for its lines; raises the file layer's run-time errors.
TextFileReader& OpenConfigurationFile(const std::string& path);
// The file start-up opened, null when none is open.
TextFileReader* ConfigurationFile();
void ForgetConfigurationFile();

}  // namespace gatepost
