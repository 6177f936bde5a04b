// The game's own files that only the sysop writes, in plain POSIX. Failures raise the
// numbered run-time errors.
#pragma once

#include <cstddef>
#include <string>

namespace lagoon {

// The most QUESTIONS.TXT may hold: far beyond any set of questions a board asks.
inline constexpr std::size_t kMostQuestionFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMostQuestionFileLines = 10000;

// The whole file, opened without waiting (a FIFO is refused at once, as is anything but a
// regular file: Path/File access error) and read only when it is within `mostBytes` and
// `mostLines` lines (else Path/File access error, before more than the bound is read). Raises
// File not found (53) when the file is missing.
std::string ReadBoundedFile(const std::string& path, std::size_t mostBytes, std::size_t mostLines);

// True when nothing is at the path: reading it would raise File not found.
bool NothingAt(const std::string& path);

}  // namespace lagoon
