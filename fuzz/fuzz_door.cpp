#include "fuzz/fuzz_door.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "door/platform.h"
#include "tests/support/fake_clock.h"

namespace gatepost::fuzzing {

namespace {

constexpr std::string_view kPartMark = "\n--8<--\n";

std::string workFolder;

void RemoveWorkFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(workFolder, ignored);
}

}  // namespace

void PrepareDoor() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  static testing::FakeClock clock(LocalTime{1994, 1, 15, 14, 5, 0, 0});
  InstallPlatform({.clock = &clock});
  // In memory where the system has a place for it: the write-back flushes every file it writes
  // to the disk, which would take most of the fuzzer's time.
  std::error_code error;
  const bool inMemory = std::filesystem::is_directory("/dev/shm", error);
  std::string folder = std::string(inMemory ? "/dev/shm" : "/tmp") + "/gatepost-fuzz-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr || ::chdir(folder.c_str()) != 0) std::abort();
  workFolder = folder;
  std::atexit(RemoveWorkFolder);
}

std::vector<std::string> SplitParts(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  while (parts.size() + 1 < count) {
    std::size_t mark = rest.find(kPartMark);
    if (mark == std::string_view::npos) break;
    parts.emplace_back(rest.substr(0, mark));
    rest.remove_prefix(mark + kPartMark.size());
  }
  parts.emplace_back(rest);
  parts.resize(count);
  return parts;
}

}  // namespace gatepost::fuzzing
