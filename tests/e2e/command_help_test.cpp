// --help, -h and --version of the programs a sysop runs by hand: printed to standard output,
// exit 0, and nothing of a call touched (no caller line, no drop file, no error log).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/pty_program.h"
#include "tests/support/read_until_quiet.h"

namespace gatepost::testing {
namespace {

// Holds the raw waitpid status (-1 until waited) and everything the program wrote to standard
// output and standard error.
struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program in the folder with standard input on /dev/null, until it ends.
Ran RunProgram(const std::string& binary, const std::vector<std::string>& args,
               const std::string& folder) {
  // One pipe each for the child's standard output and standard error.
  int out[2];
  int err[2];
  EXPECT_EQ(::pipe(out), 0);
  EXPECT_EQ(::pipe(err), 0);
  const pid_t child = ::fork();
  // In the child, a failure to redirect, to change folder or to exec exits with 127. The test sees
  // that as a nonzero status.
  if (child == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0 ||
        ::chdir(folder.c_str()) != 0) {
      ::_exit(127);
    }
    // argv points into strings the caller owns, which live until execv, and it ends with the null
    // pointer execv requires.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Ran ran;
  // The write ends are closed first, so these reads can see end of file once the child exits.
  ran.out = ReadUntilQuiet(out[0], -1);
  ran.err = ReadUntilQuiet(err[0], -1);
  ::close(out[0]);
  ::close(err[0]);
  ::waitpid(child, &ran.status, 0);
  return ran;
}

// A set keeps the names sorted, so before and after compare equal whatever order the directory
// lists them in.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(CommandHelp, HelpAndVersionPrintToStandardOutputAndTouchNothing) {
  // Each case pairs a binary and one word with texts its standard output must contain.
  struct Case {
    const char* binary;
    const char* word;
    std::vector<const char*> says;
  } cases[] = {
      {LAGOON_BINARY,
       "--help",
       {"Usage: lagoon CONFIGURATION", "DROPFILE:path", "/%IRQ%", "four lines", "man lagoon"}},
      {LAGOON_BINARY, "-h", {"Usage: lagoon CONFIGURATION", "lagoon LOCAL"}},
      {LAGOON_BINARY, "--version", {"LAGOON QUIZ 1.00", "Gatepost 1.0.0", "MIT"}},
      {SYSOP_BINARY, "--help", {"Usage: gatepost-sysop", "N.PID", "man gatepost-sysop"}},
      {SYSOP_BINARY, "-h", {"Usage: gatepost-sysop"}},
      {SYSOP_BINARY, "--version", {"gatepost-sysop", "Gatepost 1.0.0", "MIT"}},
  };
  for (const Case& test : cases) {
    TempFolder folder;
    // A configuration and drop file are laid down, so a program that treated the word as a call
    // would have files to touch. The checks below then prove nothing was added, removed or
    // rewritten.
    const std::string dropFile = "COM1:\r\n19200\r\n";
    folder.Write("lagoon.cfg", folder.path() + "/DOOR.SYS\nBoard\nSam\nSysop\n");
    folder.Write("DOOR.SYS", dropFile);
    const std::set<std::string> before = Names(folder.path());
    const Ran ran = RunProgram(test.binary, {test.word}, folder.path());
    const std::string what = std::string(test.binary) + " " + test.word;
    EXPECT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 0) << what << ran.status;
    EXPECT_EQ(ran.err, "") << what;
    for (const char* text : test.says) {
      EXPECT_NE(ran.out.find(text), std::string::npos) << what << " lacks " << text << ":\n"
                                                       << ran.out;
    }
    EXPECT_EQ(ran.out.find('\x1b'), std::string::npos) << what;  // plain text, no screen
    EXPECT_EQ(Names(folder.path()), before) << what;
    EXPECT_EQ(folder.Read("DOOR.SYS"), dropFile) << what;
  }
}

// A word gatepost-sysop does not know is refused on standard error, pointing at --help.
TEST(CommandHelp, GatepostSysopNamesItsHelpForAWrongWord) {
  TempFolder folder;
  // An unknown word must end with exit status 2 and an empty standard output.
  const Ran ran = RunProgram(SYSOP_BINARY, {"one"}, folder.path());
  EXPECT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 2) << ran.status;
  EXPECT_EQ(ran.out, "");
  EXPECT_NE(ran.err.find("gatepost-sysop --help"), std::string::npos) << ran.err;
}

}  // namespace
}  // namespace gatepost::testing
