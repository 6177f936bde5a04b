/*
 * Checks the door's file layer. It covers line splitting, case-blind name lookup, and
 * TextFileReader's lines, pieces, DOS end-of-file mark, cut overlong lines and the Input Past End
 * error. It checks how operating-system failures map onto numbered runtime errors, and that FIFOs,
 * devices, folders and oversize files are refused at once. Appends must not wait on locks or
 * FIFOs. Whole-file replacement goes through a temporary file and keeps the old file's mode and
 * owner, and temporaries of ended processes are swept away.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <gatepost/runtime_error.h>

#include "door/files.h"
#include "door/replace_file.h"
#include "tests/support/door_test.h"
#include "tests/support/ended_process.h"

namespace gatepost::testing {
namespace {

using Files = DoorTest;

// Returns the thrown RuntimeError's number, or 0 if nothing was thrown. It takes a plain function
// pointer, so the lambdas passed to it must capture nothing.
int ErrorOf(void (*action)()) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.Number;
  }
  return 0;
}

// Only the CR directly before an LF is dropped, so "a\r\r\n" gives "a\r", and a lone CR stays. A
// final line without an end is kept, and no bytes give no lines.
TEST(SplitLines, EndsALineAtLfAndDropsTheCrBeforeIt) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\r\n\r\n", {"a\r", ""}},
      {"", {}},
      {"x\ry\n", {"x\ry"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitLines(c.bytes), c.lines) << c.bytes;
}

// An existing name comes back in its stored spelling with the folder part kept. A name not found,
// or with a missing folder, comes back as given.
TEST_F(Files, FindsAFileByItsNameInAnyCase) {
  WriteFile("door.sys", "x");
  EXPECT_EQ(ResolvePath("DOOR.SYS"), "door.sys");
  EXPECT_EQ(ResolvePath(Folder() + "/Door.Sys"), Folder() + "/door.sys");
  EXPECT_EQ(ResolvePath("door.sys"), "door.sys");
  EXPECT_EQ(ResolvePath("MISSING.SYS"), "MISSING.SYS");
  EXPECT_EQ(ResolvePath("no/such/DOOR.SYS"), "no/such/DOOR.SYS");
}

// Eight bytes are in "one\r\ntwo". The last line has no ending and is still returned. Reading past
// the end throws kInputPastEnd.
TEST_F(Files, ReadsLinesUntilInputPastEnd) {
  WriteFile("LAGOON.CFG", "one\r\ntwo");
  TextFileReader reader("lagoon.cfg");
  EXPECT_EQ(reader.ByteSize(), 8u);
  EXPECT_EQ(reader.ReadLine(), "one");
  EXPECT_EQ(reader.ReadLine(), "two");
  EXPECT_TRUE(reader.AtEnd());
  try {
    reader.ReadLine();
    FAIL() << "no error";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number, kInputPastEnd);
  }
}

// Text stops at 0x1A even in mid-line, but ByteSize still counts every byte of the file.
TEST_F(Files, TheTextEndsAtADosEndOfFileMark) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n\x1a", {"one", "two"}},
      {"art\r\n\x1aSAUCE00 title\r\nmore", {"art"}},
      {"\x1a", {}},
      {"half\x1a line", {"half"}},
  };
  for (const Case& c : cases) {
    WriteFile("SCREEN.DAT", c.bytes);
    TextFileReader reader("SCREEN.DAT");
    std::vector<std::string> lines;
    while (!reader.AtEnd())
      lines.push_back(reader.ReadLine());
    EXPECT_EQ(lines, c.lines) << c.bytes;
    EXPECT_EQ(reader.ByteSize(), c.bytes.size()) << "the size checks see the whole file";
  }
}

TEST_F(Files, ALongLineComesInPiecesThatEndWithTheLine) {
  struct Piece {
    std::string bytes;
    bool last;
    bool operator==(const Piece&) const = default;
  };
  struct Case {
    std::string bytes;
    std::size_t most;
    std::vector<Piece> pieces;
  } cases[] = {
      {"abcdef\r\nxy", 4, {{"abcd", false}, {"ef", true}, {"xy", true}}},
      {"abcd\r\n", 4, {{"abcd", true}}},
      {"abcde\r\n", 4, {{"abcd", false}, {"e", true}}},
      {"ab\rcd\n", 2, {{"ab", false}, {"\rc", false}, {"d", true}}},
      {"abcd\r", 4, {{"abcd", false}, {"\r", true}}},
      {"abcd\x1azz\n", 3, {{"abc", false}, {"d", true}}},
      {"\n\n", 5, {{"", true}, {"", true}}},
      {std::string(70000, 'x') + "\r\n", 69999, {{std::string(69999, 'x'), false}, {"x", true}}},
  };
  for (const Case& c : cases) {
    WriteFile("SCREEN.DAT", c.bytes);
    TextFileReader reader("SCREEN.DAT");
    std::vector<Piece> pieces;
    std::string piece;
    while (!reader.AtEnd()) {
      bool last = reader.ReadPiece(piece, c.most);
      pieces.push_back({piece, last});
    }
    EXPECT_TRUE(pieces == c.pieces) << c.bytes.substr(0, 20) << " in pieces of " << c.most;
    // The same pieces appended one after the other, each time until `most` bytes are held.
    std::vector<std::string> expected;
    std::size_t ends = 0;
    bool pending = false;
    for (const Piece& one : c.pieces) {
      if (!pending) expected.emplace_back();
      expected.back() += one.bytes;
      pending = expected.back().size() < c.most;
      if (one.last) ++ends;
    }
    TextFileReader appending("SCREEN.DAT");
    std::vector<std::string> appended;
    std::size_t ended = 0;
    while (!appending.AtEnd()) {
      appended.emplace_back();
      ended += appending.AppendPieces(appended.back(), c.most);
    }
    EXPECT_EQ(appended, expected) << c.bytes.substr(0, 20) << " in pieces of " << c.most;
    EXPECT_EQ(ended, ends) << c.bytes.substr(0, 20) << " in pieces of " << c.most;
    // One ReadLine past the last line must throw, whatever pieces came before.
    EXPECT_EQ(ErrorOf([] {
                TextFileReader again("SCREEN.DAT");
                while (!again.AtEnd())
                  again.ReadLine();
                again.ReadLine();
              }),
              kInputPastEnd);
  }
}

TEST_F(Files, FailuresBecomeTheNumberedErrors) {
  ::mkdir("folder", 0755);
  WriteFile("locked.txt", "x");
  ::chmod("locked.txt", 0);
  EXPECT_EQ(ErrorOf([] { ReadWholeFile("missing.txt"); }), kFileNotFound);
  EXPECT_EQ(ErrorOf([] { ReadWholeFile("nowhere/missing.txt"); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([] { ReadWholeFile("folder"); }), kPathFileAccessError);
  EXPECT_EQ(ErrorOf([] { ReadWholeFile(""); }), kBadFileName);
  EXPECT_EQ(ErrorOf([] { AppendToFile("nowhere/GATEPOST.ERR", "x"); }), kPathNotFound);
  EXPECT_EQ(ErrorOf([] { WriteFileSafely("nowhere/DOOR.SYS", "x"); }), kPathNotFound);
  // Root reads regardless of mode bits, so the permission check only runs for other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(ErrorOf([] { ReadWholeFile("locked.txt"); }), kPermissionDenied);
  }
}

// What stands where a file is read by name may be no file: a FIFO no one writes to, an endless
// device, a folder. Each is refused at once, as is a file larger than the bound of a file read
// whole; nothing waits and nothing is read without end.
TEST_F(Files, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", "zero"), 0);
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  WriteFile("large", std::string(kMostWholeFileBytes + 1, 'x'));
  for (const char* name : {"fifo", "zero", "folder", "large"}) {
    // Static, because the lambda handed to ErrorOf may not capture.
    static std::string path;
    path = name;
    EXPECT_EQ(ErrorOf([] { ReadWholeFile(path); }), kPathFileAccessError) << name;
    // The size bound applies to reading a file whole, so "large" is not tried with TextFileReader.
    if (path == "large") continue;
    EXPECT_EQ(ErrorOf([] { TextFileReader reader(path); }), kPathFileAccessError) << name;
  }
  // Exactly kMostWholeFileBytes is still read; only one byte more is refused.
  WriteFile("just", std::string(kMostWholeFileBytes, 'x'));
  EXPECT_EQ(ReadWholeFile("just").size(), kMostWholeFileBytes);
}

// Anyone who can read the error log can lock it, and a FIFO may stand in its place: neither
// stops the door from going on.
TEST_F(Files, AnAppendWaitsNeitherForAForeignLockNorOnAFifo) {
  WriteFile("GATEPOST.ERR", "first\r\n");
  const int held = ::open("GATEPOST.ERR", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  // An exclusive lock held through another descriptor, which the append must not wait for.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  AppendToFile("GATEPOST.ERR", "second\r\n");
  ::close(held);
  EXPECT_EQ(ReadFile("GATEPOST.ERR"), "first\r\nsecond\r\n");

  ASSERT_EQ(::mkfifo("FIFO.ERR", 0644), 0);
  // With nobody reading the FIFO, the append fails at once. With a reader open, it is refused as a
  // path/file access error.
  EXPECT_NE(ErrorOf([] { AppendToFile("FIFO.ERR", "x"); }), 0);
  const int reader = ::open("FIFO.ERR", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(ErrorOf([] { AppendToFile("FIFO.ERR", "x"); }), kPathFileAccessError);
  ::close(reader);
}

// A line read whole keeps its start; the rest of it is passed over, and the next line follows.
TEST_F(Files, AnOverlongLineIsCutToItsStart) {
  // The kept start is exactly kLongestLine bytes. The other 5000 are skipped, and "last" follows.
  const std::string longLine(TextFileReader::kLongestLine + 5000, 'w');
  WriteFile("long.txt", "first\r\n" + longLine + "\r\nlast\r\n");
  TextFileReader reader("long.txt");
  EXPECT_EQ(reader.ReadLine(), "first");
  EXPECT_EQ(reader.ReadLine(), longLine.substr(0, TextFileReader::kLongestLine));
  EXPECT_EQ(reader.ReadLine(), "last");
  EXPECT_TRUE(reader.AtEnd());
}

TEST_F(Files, ReplacesAFileWholeKeepingItsPermissions) {
  WriteFile("DOOR.SYS", "old contents that are longer");
  ::chmod("DOOR.SYS", 0640);
  // The lower-case name reaches the existing DOOR.SYS, and its 0640 mode is kept.
  WriteFileSafely("door.sys", "new\r\n");
  EXPECT_EQ(ReadFile("DOOR.SYS"), "new\r\n");
  struct stat info {};
  ASSERT_EQ(::stat("DOOR.SYS", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // No second file under the other case, no temporary file left behind.
  std::vector<std::string> names;
  DIR* folder = ::opendir(".");
  ASSERT_NE(folder, nullptr);
  while (dirent* entry = ::readdir(folder)) {
    // "." and ".." are left out, but hidden names beginning ".D" are listed, so a leftover
    // temporary beside DOOR.SYS would show.
    if (entry->d_name[0] != '.' || entry->d_name[1] == 'D') names.push_back(entry->d_name);
  }
  ::closedir(folder);
  EXPECT_EQ(names, std::vector<std::string>{"DOOR.SYS"});
}

// The old file's permissions exactly, bits the umask takes from new files included; a file
// that was not there gets rw-r--r--.
TEST_F(Files, TheNewFileHasTheOldOnesPermissionsWhateverTheUmask) {
  struct Case {
    mode_t old;  // 0: no old file
    mode_t umask;
    mode_t expected;
  } cases[] = {{0640, 022, 0640}, {0666, 022, 0666}, {0604, 077, 0604},
               {0, 077, 0644},    {0, 0, 0644},      {0400, 0, 0400}};
  for (const Case& c : cases) {
    ::unlink("DOOR.SYS");
    if (c.old != 0) {
      WriteFile("DOOR.SYS", "old\r\n");
      ::chmod("DOOR.SYS", c.old);
    }
    // The umask is restored right after the write, so later cases and tests are unaffected.
    const mode_t was = ::umask(c.umask);
    WriteFileSafely("DOOR.SYS", "new\r\n");
    ::umask(was);
    struct stat info {};
    ASSERT_EQ(::stat("DOOR.SYS", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << c.old << " " << c.umask;
    EXPECT_EQ(ReadFile("DOOR.SYS"), "new\r\n");
  }
}

TEST_F(Files, TheNewFileKeepsTheOldOnesOwnerAndGroup) {
  // Only root may give a file to another user, so the test is skipped otherwise.
  if (::geteuid() != 0) GTEST_SKIP() << "only root hands a file to another user";
  WriteFile("DOOR.SYS", "old\r\n");
  ASSERT_EQ(::chown("DOOR.SYS", 4321, 8765), 0);
  ::chmod("DOOR.SYS", 0604);
  WriteFileSafely("DOOR.SYS", "new\r\n");
  struct stat info {};
  ASSERT_EQ(::stat("DOOR.SYS", &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  EXPECT_EQ(ReadFile("DOOR.SYS"), "new\r\n");
}

TEST_F(Files, OnlyTheTemporaryFilesOfEndedDoorsAreSweptAway) {
  const std::string board = Folder() + "/DOOR.SYS";
  // The temporary name made for a process number that has ended; only this one is swept.
  const std::string ended = TemporaryNameFor(board, EndedProcessNumber());
  const std::string running = TemporaryNameFor(board, ::getpid());
  WriteFile("DOOR.SYS", "board's\r\n");
  WriteFile(ended, "half");
  WriteFile(running, "being written");
  // Names that merely look like temporaries are left alone.
  for (const char* other : {".DOOR.SYS.Ab12Cd", ".DOOR.SYS.gatepost-x1", "notes.gatepost-1"})
    WriteFile(other, "someone else's");
  RemoveLeftoverTemporaryFiles(Folder());
  struct stat info {};
  EXPECT_NE(::stat(ended.c_str(), &info), 0) << ended;
  for (const std::string& kept :
       {board, running, Folder() + "/.DOOR.SYS.Ab12Cd", Folder() + "/.DOOR.SYS.gatepost-x1",
        Folder() + "/notes.gatepost-1"}) {
    EXPECT_EQ(::stat(kept.c_str(), &info), 0) << kept;
  }
}

// A temporary under this process's own number is taken over by the next replacement, and none is
// left afterwards.
TEST_F(Files, ATemporaryNameLeftUnderThisProcesssNumberIsTakenOver) {
  WriteFile("DOOR.SYS", "old\r\n");
  const std::string mine = TemporaryNameFor(Folder() + "/DOOR.SYS", ::getpid());
  WriteFile(mine, "left by an ended process with the same number");
  WriteFileSafely("DOOR.SYS", "new\r\n");
  EXPECT_EQ(ReadFile("DOOR.SYS"), "new\r\n");
  struct stat info {};
  EXPECT_NE(::stat(mine.c_str(), &info), 0);
}

// The first append creates the file. The second, under a lower-case name, goes into the same file.
TEST_F(Files, AppendsAndCreates) {
  AppendToFile("GATEPOST.ERR", "one\r\n");
  AppendToFile("gatepost.err", "two\r\n");
  EXPECT_EQ(ReadFile("GATEPOST.ERR"), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace gatepost::testing
