// A door that shows one file to the caller and ends: the file display's throughput, on its own.
// The file is named by BENCH_FILE; BENCH_MODE 1 pages it, any other value sends it as the
// door's screen files are sent.
#include <cstdlib>
#include <string>

#include <gatepost/gatepost.h>

namespace {

void ShowOneFile() {
  gatepost::DoorInit();
  gatepost::DetectAnsi();
  const char* file = std::getenv("BENCH_FILE");
  const char* mode = std::getenv("BENCH_MODE");
  gatepost::ShowFile(file != nullptr ? file : "", 0, mode != nullptr ? std::atoi(mode) : 1);
  gatepost::DoorExit("N");
}

}  // namespace

int main(int argc, char** argv) {
  return gatepost::RunDoor(argc, argv, ShowOneFile);
}
