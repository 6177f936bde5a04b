// ONELINERS, the one-liner wall: the ten latest lines callers left, and a line of the caller's
// own, up to 60 characters. Every node of the board reads and writes the same wall
// (ONELINER.DAT in the data folder: GATEPOST_DATA, else the configuration file's folder), so
// several callers may post at once. Started as any Gatepost door is:
//
//   oneliners CONFIG [LOCAL | STDIO | SOCKET:n] [TELNET] [UTF8 | CP437]
#include <gatepost/door.h>
#include <gatepost/shared_file.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using gatepost::Call;
using gatepost::Colour;
using gatepost::SharedFile;

constexpr const char* kWallName = "ONELINER.DAT";
constexpr std::size_t kShownLines = 10;
constexpr std::size_t kLongestLine = 60;
// The wall is cut back to its latest lines when it grows past this many.
constexpr std::size_t kMostKept = 500;
constexpr std::size_t kKeptAfterCut = 100;

// A line of the wall: the author, a tab, the text.
struct Oneliner {
  std::string author;
  std::string text;
};

Oneliner Parse(const std::string& line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string::npos) return {"", line};
  return {line.substr(0, tab), line.substr(tab + 1)};
}

std::string WithoutTabs(std::string text) {
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The latest lines; none while nobody has written (the file is made by the first writer).
std::vector<std::string> LatestLines() {
  try {
    SharedFile wall(kWallName, SharedFile::Lock::Shared);
    return wall.lines(kShownLines);
  } catch (const gatepost::RuntimeError& error) {
    if (error.Number == gatepost::kFileNotFound) return {};
    throw;
  }
}

void ShowWall(Call& call) {
  call.clear();
  call.print("  The One-Liner Wall\n\n", Colour::Yellow);
  const std::vector<std::string> lines = LatestLines();
  if (lines.empty()) call.print("  Nobody has written on the wall yet.\n", Colour::DarkGrey);
  for (const std::string& line : lines) {
    const Oneliner oneliner = Parse(line);
    call.print("  " + oneliner.author, Colour::LightCyan);
    call.print(": ", Colour::DarkGrey);
    call.print(oneliner.text + "\n", Colour::White);
  }
  call.newLine();
  call.print("  " + std::to_string(call.timeLeft().count()) + " minutes left\n", Colour::Green);
}

void Post(Call& call, const std::string& author) {
  call.print("\n  Your line: ", Colour::LightGreen);
  gatepost::LineOptions options;
  options.max = kLongestLine;
  options.timeout = std::chrono::minutes(2);
  options.colour = Colour::White;
  const std::optional<std::string> typed = call.line(options);
  if (!typed || Trimmed(*typed).empty()) return;
  // The lock is held from the line's append to the cut: the wall's other writers wait for it.
  SharedFile wall(kWallName);
  wall.appendLine(WithoutTabs(author) + "\t" + Trimmed(*typed));
  const std::vector<std::string> all = wall.lines(kMostKept + 1);
  if (all.size() > kMostKept) {
    std::string kept;
    for (std::size_t at = all.size() - kKeptAfterCut; at < all.size(); ++at) {
      kept += all[at] + "\n";
    }
    wall.replaceWith(kept);
  }
}

void OneLiners(Call& call) {
  const gatepost::Caller caller = call.caller();
  const std::string author = caller.handle.empty() ? caller.name : caller.handle;
  call.onTimeRunningOut([&call] {
    call.print("\n  One minute left: the board wants you back.\n", Colour::LightRed);
  });
  for (;;) {
    ShowWall(call);
    call.print("  [A]dd a line, [R]ead again, [Q]uit to the board: ", Colour::LightGrey);
    switch (call.choose("ARQ")) {
      case 'A':
        Post(call, author);
        break;
      case 'R':
        break;
      default:
        call.newLine();
        return;  // the goodbye, and the caller is back on the board
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return gatepost::Run(argc, argv, gatepost::DoorNames{"ONE-LINER WALL", "WALL", "1.0"}, OneLiners);
}
