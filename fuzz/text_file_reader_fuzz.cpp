// The reader of screen and text files on any file a sysop could put there: read piece by piece
// or as whole runs of lines, small files and ones past the size read in blocks, it gives the
// same text and the same number of line ends, and never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "door/files.h"

namespace {

// The text and the line ends of the whole file, read in pieces of at most `most` bytes.
struct Read {
  std::string text;
  std::size_t ends = 0;
};

Read ByPieces(const std::string& path, std::size_t most) {
  gatepost::TextFileReader reader(path);
  Read read;
  std::string piece;
  while (!reader.AtEnd()) {
    if (reader.ReadPiece(piece, most)) ++read.ends;
    read.text += piece;
  }
  return read;
}

Read ByRuns(const std::string& path, std::size_t most) {
  gatepost::TextFileReader reader(path);
  Read read;
  std::string run;
  while (!reader.AtEnd()) {
    run.clear();
    read.ends += reader.AppendPieces(run, most);
    read.text += run;
  }
  return read;
}

}  // namespace

// The first byte sets the pieces' size (1 to 256), the second the runs' (1 to 4081), the third
// how many times the rest is written into the file (1 to 128: past the size read in blocks).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
  const std::size_t run = static_cast<std::size_t>(data[1]) * 16 + 1;
  const int copies = data[2] / 2 + 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  // One file for the run, gone at its end.
  static const struct TempFile {
    std::string path = "/tmp/text_file_reader_fuzz." + std::to_string(getpid());
    ~TempFile() { unlink(path.c_str()); }
  } temp;
  const std::string& path = temp.path;
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < copies; ++i)
      file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const Read pieces = ByPieces(path, piece);
  const Read runs = ByRuns(path, run);
  if (pieces.text != runs.text || pieces.ends != runs.ends) __builtin_trap();
  if (pieces.text.size() > bytes.size() * static_cast<std::size_t>(copies)) __builtin_trap();
  return 0;
}
