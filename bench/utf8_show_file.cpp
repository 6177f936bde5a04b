// What translating the caller's line to UTF-8 costs ShowFile: the game's screen files shown
// over and over to a caller on a socket (a second thread takes everything in), as the PC bytes
// they are or translated for a UTF-8 terminal. The figure is screen-file bytes per second of
// the door's own CPU time (its thread, kernel time included), which a busy machine disturbs
// far less than the time on the clock. Prints figures; it passes or fails nothing. Run by
// bench/utf8_show_file.sh, which compares the two.
//   utf8_show_file <folder of the screen files> pc|utf8 [passes]
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gatepost/comm.h>
#include <gatepost/door_record.h>
#include <gatepost/show_file.h>

#include "door/files.h"
#include "door/serial/comm_control.h"

namespace {

const std::vector<std::string> kScreens = {"RESOURCE.DAT", "MENU.DAT", "ONE.DAT",  "TWO.DAT",
                                           "THREE.DAT",    "H.DAT",    "HELP.DAT", "Q.DAT"};

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// CPU seconds for `passes` passes over every screen.
double Round(int passes) {
  const double start = ThreadCpuSeconds();
  for (int pass = 0; pass < passes; ++pass) {
    for (const std::string& screen : kScreens)
      gatepost::ShowFile(screen, 0, 1);
  }
  return ThreadCpuSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const bool utf8 = argc > 2 && std::strcmp(argv[2], "utf8") == 0;
  if (argc < 3 || (!utf8 && std::strcmp(argv[2], "pc") != 0) || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: utf8_show_file <folder of the screen files> pc|utf8 [passes]\n");
    return 2;
  }
  const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 100;
  double bytesPerPass = 0;
  for (const std::string& screen : kScreens)
    bytesPerPass += static_cast<double>(gatepost::ReadWholeFile(screen).size());

  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 1;
  std::thread caller([&] {
    char buffer[65536];
    while (read(ends[1], buffer, sizeof buffer) > 0) {
    }
  });

  using gatepost::Door;
  Door.LocalMode = 0;
  Door.ScreenOn = 0;  // the caller's line alone
  Door.AnsiMode = -1;
  Door.ColorMode = -1;
  Door.CrLf = "\r\n";
  gatepost::SetLineChoice({gatepost::LineChoice::Kind::Socket, ends[0], false});
  if (gatepost::OpenComm(1, 0, 8, 0, 0, 3) != 0) return 1;
  if (utf8) gatepost::UseUtf8ForCaller();

  constexpr int kRounds = 3;
  double best = 1e9;
  for (int i = 0; i < kRounds; ++i)
    best = std::min(best, Round(passes));

  gatepost::ReleaseComm();
  shutdown(ends[0], SHUT_WR);
  caller.join();
  std::printf("%.3f\n", bytesPerPass * passes / best / 1e6);
  return 0;
}
