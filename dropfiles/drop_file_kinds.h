// The drop-file kinds in one table: what start-up recognises and reads, what the exit writes
// back, and what else the toolkit asks of a kind. A new kind is one row here plus its unit (its
// reader and writer, declared in <gatepost/drop_files.h> with its kind number).
#pragma once

#include <span>
#include <string_view>

namespace gatepost {

// How a path's upper-cased name is recognised: by ending in the kind's name, unless a row
// says otherwise.
struct NameTest {
  enum class Rule { EndsWithName, InLastTwelve };
  Rule How = Rule::EndsWithName;
  std::string_view Text;
};

// The text stands somewhere in the last twelve characters of the path.
constexpr NameTest InLastTwelve(std::string_view part) {
  return {NameTest::Rule::InLastTwelve, part};
}

struct DropFileKindRow {
  int Kind = 0;           // the kind number DropFileType holds, 1..
  std::string_view Name;  // as the unknown-kind message names it
  NameTest Recognise = {};
  void (*Read)() = nullptr;    // sets DropFileType itself
  void (*Write)() = nullptr;   // none: the board does not read the file back
  bool PcboardFamily = false;  // carries the sysop-next flag, shown and toggled by the sysop
  int LogOffExitCode = 62;     // the exit code after the door logged the caller off
  int Companion = 0;  // the kind of a file beside it (same folder, its own name), read first and
                      // written back after; 0 for none
};

// Rows in the order the unknown-kind message lists them; recognition tries the kinds by number.
std::span<const DropFileKindRow> DropFileKinds();

// The row of a kind number, null for none.
const DropFileKindRow* FindDropFileKind(int kind);

// Runs the kind's reader, its companion's first. False for an unknown kind.
bool ReadDropFileOfKind(int kind);
// Runs the kind's writer (if any), then its companion's. False for an unknown kind.
bool WriteDropFileOfKind(int kind);

// What the sysop's keys and the status bar ask: whether the kind carries the sysop-next flag.
bool IsPcboardFamily(int kind);
// The exit code after a log-off: the kind's, 62 when no kind was read.
int LogOffExitCode(int kind);

// The steps of two kinds beyond their plain reader and writer.
// GTUSER.BBS: the port and node from configuration lines 5 and 6 when there, else 1.
void ReadGtUserWithPortAndNode();
// USERINFO.DAT: marked for a hang-up, and written only when the door asked for it.
void WriteUserInfoAtExit();

}  // namespace gatepost
