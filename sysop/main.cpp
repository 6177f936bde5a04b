// gatepost-sysop: the list of the running doors, or the sysop's seat at one of them.
#include <cstdio>
#include <string>

#include "door/seat/run_folder.h"
#include "sysop/attach.h"
#include "sysop/command_help.h"
#include "sysop/door_list.h"

namespace {

bool Number(const std::string& text, std::size_t longest) {
  return !text.empty() && text.size() <= longest &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

int Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string word = argc == 2 ? argv[1] : "";
  if (word == "--help" || word == "-h") return Print(gatepost::sysop::UsageText());
  if (word == "--version") return Print(gatepost::sysop::VersionText());
  const std::string folder = gatepost::RunFolder();
  if (argc == 1) return gatepost::sysop::ListDoors(folder);
  // N, or N.PID for one of several doors on node N.
  const std::size_t dot = word.find('.');
  const std::string node = word.substr(0, dot);
  const std::string pid = dot == std::string::npos ? "0" : word.substr(dot + 1);
  if (!Number(node, 5) || !Number(pid, 9)) {
    std::fprintf(stderr, "usage: gatepost-sysop [N | N.PID]  (gatepost-sysop --help tells more)\n");
    return 2;
  }
  return gatepost::sysop::AttachToNode(folder, std::stoi(node), std::stoi(pid));
}
