// Reads a trace of valgrind's lackey tool (--trace-mem=yes) from standard input and splits it
// into keys where the program enters the function at the address given (the one that reads
// the caller's line); prints the median over the keys, after the first ones skipped, of the
// distinct 64-byte lines of code and of data and the distinct 4 kB pages each key touched. A
// key handled after a sleep finds the caches and the translations cold: these are what it
// fetches again, whatever the instructions it runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

long Median(std::vector<long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: footprint_count ADDRESS KEYS_SKIPPED < lackey-trace\n");
    return 2;
  }
  const unsigned long split = std::strtoul(argv[1], nullptr, 16);
  const long skipped = std::strtol(argv[2], nullptr, 10);
  std::unordered_set<unsigned long> code;
  std::unordered_set<unsigned long> data;
  std::unordered_set<unsigned long> pages;
  std::vector<long> codeLines;
  std::vector<long> dataLines;
  std::vector<long> pageCounts;
  long keys = -1;
  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    // "I  addr,size" for an instruction, " L addr,size" (or S, M) for data.
    const bool instruction = line[0] == 'I';
    const bool access = line[0] == ' ' && (line[1] == 'L' || line[1] == 'S' || line[1] == 'M');
    if (!instruction && !access) continue;
    const unsigned long address = std::strtoul(line + 3, nullptr, 16);
    if (instruction && address == split) {
      if (keys >= skipped) {
        codeLines.push_back(static_cast<long>(code.size()));
        dataLines.push_back(static_cast<long>(data.size()));
        pageCounts.push_back(static_cast<long>(pages.size()));
      }
      ++keys;
      code.clear();
      data.clear();
      pages.clear();
    }
    if (keys < 0) continue;
    (instruction ? code : data).insert(address >> 6);
    pages.insert(address >> 12);
  }
  std::printf("keys %zu code_lines %ld data_lines %ld pages %ld\n", codeLines.size(),
              Median(codeLines), Median(dataLines), Median(pageCounts));
  return codeLines.empty() ? 1 : 0;
}
