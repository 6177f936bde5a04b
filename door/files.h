// The file layer: opens files under the names the sysop gave, falling back to a case-blind
// match of the file name in its folder (boards write DOOR.SYS or door.sys), and raises the
// numbered run-time errors when something fails.
#pragma once

#include <string>
#include <vector>

namespace gatepost {

// The folder of a path: "." for a bare name, "/" for a name in the root folder.
std::string FolderOf(const std::string& path);

// The path to open: the name as given when it exists, else a file of the same folder whose
// name matches case-blind, else the name as given.
std::string ResolvePath(const std::string& path);

// The name in a path, after its folder.
std::string NameOf(const std::string& path);

// The run-time error for a name open(2) just refused: a missing folder is Path not found, not
// File not found.
[[noreturn]] void RaiseOpenError(const std::string& path);

// Opens a file the door reads by name: the open never waits (a FIFO with no writer), and
// anything but a regular file (a FIFO, a device, a folder) is refused with Path/File access
// error. Other failures raise as RaiseOpenError does. The descriptor is the caller's to close.
int OpenRegularFile(const std::string& path);

// The most a file read whole may hold: the ones read so are a drop file's records.
inline constexpr std::size_t kMostWholeFileBytes = 1024 * 1024;

// A whole file as bytes. Raises File not found, Permission denied, Path not found ..., each
// with the path and the system's reason as its cause; a file larger than `most` bytes is
// refused with Path/File access error before any of it is read.
std::string ReadWholeFile(const std::string& path, std::size_t most = kMostWholeFileBytes);

// A text file read line by line, a piece at a time from the disk, so that memory stays small
// whatever the file's size. A line ends at LF; a CR right before it is dropped. A last line
// without LF still counts; an empty file has no lines. The text ends at a DOS end-of-file mark
// (byte 26), as it did for the boards that wrote it.
class TextFileReader {
 public:
  explicit TextFileReader(const std::string& path);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // The next line, cut to its first kLongestLine bytes (no line of a drop file or a
  // configuration comes near). Raises Input Past End when no line is left, naming the file and
  // the line it lacks.
  std::string ReadLine();
  static constexpr std::size_t kLongestLine = 64 * 1024;
  // The next at most `most` bytes (at least 1) of the line being read; true when they are its
  // last, its line end read. Raises Input Past End when no line is left.
  bool ReadPiece(std::string& piece, std::size_t most);
  // Pieces as ReadPiece gives them, appended to `out` while it holds fewer than `most` bytes
  // and text is left: whole lines without their ends, one after the other. Returns how many of
  // them ended a line.
  std::size_t AppendPieces(std::string& out, std::size_t most);
  bool AtEnd();
  // The size of the whole file, end-of-file mark and all.
  std::size_t ByteSize() const { return size_; }

 private:
  // Where the next piece is in the buffer, and whether it ends its line.
  struct Piece {
    std::size_t from;
    std::size_t length;
    bool last;
  };
  Piece NextPiece(std::size_t most);
  // Reads the next block from the disk; false when the text has no more.
  bool Fill();
  [[noreturn]] void RaisePastEnd() const;

  std::string path_;
  int fd_ = -1;
  std::size_t linesRead_ = 0;
  std::size_t size_ = 0;
  std::string buffer_;
  std::size_t next_ = 0;
  bool textEnded_ = false;
  bool inLine_ = false;  // a line has been handed out in part
};

std::vector<std::string> SplitLines(const std::string& bytes);

// Appends bytes to a file, creating it when missing; the append is made under an exclusive
// lock so that two processes never interleave. A lock another process holds for more than a
// second is not waited for: the bytes are appended in one write without it. Anything but a
// regular file (a FIFO, a device) is refused without waiting. Raises a run-time error on
// failure.
void AppendToFile(const std::string& path, const std::string& bytes);

// Lines joined with CR LF after each.
std::string JoinCrLf(const std::vector<std::string>& lines);

}  // namespace gatepost
