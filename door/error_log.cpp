/*
 * Appends error entries to the log file in the current folder and copies each line of the entry to
 * the system log. When the append fails, the system log also gets the reason, the folder and a
 * remedy naming the effective uid.
 */
#include "door/error_log.h"

#include <unistd.h>

#include <gatepost/error_trap.h>
#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

#include "door/files.h"
#include "door/system_log.h"

namespace gatepost {

void WriteErrorLog(const std::string& entry) {
  std::string unwritten;
  try {
    AppendToFile(kErrorLogName, entry);
  } catch (const RuntimeError& error) {
    // The failure is kept rather than rethrown, so the entry still reaches the system log. The
    // error's cause text is preferred over the generic message for its number.
    unwritten = error.Cause.empty() ? ErrorMessage(error.Number) : error.Cause;
  }
  std::size_t start = 0;
  while (start < entry.size()) {
    // The entry is split at CR LF and each piece is trimmed. A final CR LF moves start exactly to
    // the end, so "A\r\nB\r\n" sends "A" and "B" and no empty line.
    std::size_t end = entry.find("\r\n", start);
    if (end == std::string::npos) end = entry.size();
    SendToSystemLog(Trim(entry.substr(start, end - start)));
    start = end + 2;
  }
  if (unwritten.empty()) return;
  const std::string folder = CurrentFolder();
  SendToSystemLog(std::string(kErrorLogName) + " cannot be written in " + folder + ": " +
                  unwritten);
  SendToSystemLog("What to do: let " + DoorUserWords() + " write to " + folder +
                  ", the folder the door is started in: it keeps its error log there.");
}

std::string CurrentFolder() {
  char folder[4096];
  // A path too long for the 4096-byte buffer makes getcwd fail, so "." is returned.
  return ::getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string(".");
}

std::string DoorUserWords() {
  return "the user the door runs as (uid " + std::to_string(::geteuid()) + ")";
}

}  // namespace gatepost
