/*
 * Holds at most one open configuration reader in file-level state. Opening a file replaces the
 * previous reader, whose destructor closes it. If the new open throws, the old reader stays in
 * place, because the assignment never happens. After ForgetConfigurationFile, ConfigurationFile
 * returns null.
 */
#include "door/configuration_file.h"

#include <memory>

namespace gatepost {

namespace {

std::unique_ptr<TextFileReader> configuration;

}  // namespace

TextFileReader& OpenConfigurationFile(const std::string& path) {
  configuration = std::make_unique<TextFileReader>(path);
  return *configuration;
}

TextFileReader* ConfigurationFile() {
  return configuration.get();
}

void ForgetConfigurationFile() {
  configuration.reset();
}

}  // namespace gatepost
