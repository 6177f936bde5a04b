// gatepost-sysop: the list of the running doors, or the sysop's seat at one of them.
#include <cstdio>
#include <string>

#include "door/seat/run_folder.h"
#include "sysop/attach.h"
#include "sysop/door_list.h"

int main(int argc, char** argv) {
  const std::string folder = gatepost::RunFolder();
  if (argc == 1) return gatepost::sysop::ListDoors(folder);
  const std::string word = argc == 2 ? argv[1] : "";
  const bool number = !word.empty() && word.size() <= 5 &&
                      word.find_first_not_of("0123456789") == std::string::npos;
  if (!number) {
    std::fprintf(stderr, "usage: gatepost-sysop [node]\n");
    return 2;
  }
  return gatepost::sysop::AttachToNode(folder, std::stoi(word));
}
