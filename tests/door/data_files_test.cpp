/*
 * Checks FindDataFile's search order. A name is first taken from the current folder, where it is
 * matched in any letter case and comes back in the stored spelling. Failing that, it is looked for
 * in the configured folder, then the GATEPOST_DATA folder, then the installed data folder. A name
 * with a folder part, an absolute name, an unfound name and an empty name come back as given. A
 * relative installed folder is taken from the program's own folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gatepost/data_files.h>

#include "tests/support/door_test.h"

namespace gatepost::testing {
namespace {

class DataFilesTest : public DoorTest {
 protected:
  // Unset so the variable does not reach later tests.
  void TearDown() override {
    unsetenv("GATEPOST_DATA");
    DoorTest::TearDown();
  }

  // A folder under the test's own, with the files in it.
  std::string Folder(const std::string& name, const std::vector<std::string>& files) {
    ::mkdir(name.c_str(), 0755);
    for (const std::string& file : files)
      WriteFile(name + "/" + file, "art of " + name + "\r\n");
    // mkdir and WriteFile act on the current folder, which is the test's own folder. The absolute
    // path returned is what the results are compared with.
    return DoorTest::Folder() + "/" + name;
  }
};

TEST_F(DataFilesTest, TheFirstFolderHoldingTheFileWins) {
  const std::string configured = Folder("board", {"MENU.DAT", "HELP.DAT", "ONE.DAT"});
  const std::string named = Folder("named", {"MENU.DAT", "HELP.DAT", "TWO.DAT", "QUESTIONS.TXT"});
  const std::string installed =
      Folder("installed", {"MENU.DAT", "HELP.DAT", "TWO.DAT", "THREE.DAT", "q.dat"});
  WriteFile("MENU.DAT", "the current folder's\r\n");
  SetConfigurationFolder(configured);
  setenv("GATEPOST_DATA", named.c_str(), 1);
  // The installed folder is given with a trailing slash, yet the expected paths show a single
  // slash before the file name.
  SetInstalledDataFolder(installed + "/");
  struct Case {
    std::string name;
    std::string path;
  } cases[] = {
      {"MENU.DAT", "MENU.DAT"},
      {"menu.dat", "menu.dat"},  // opened case-blind where it stands
      {"HELP.DAT", configured + "/HELP.DAT"},
      {"help.dat", configured + "/help.dat"},
      {"TWO.DAT", named + "/TWO.DAT"},
      {"QUESTIONS.TXT", named + "/QUESTIONS.TXT"},
      {"THREE.DAT", installed + "/THREE.DAT"},
      {"Q.DAT", installed + "/Q.DAT"},
      {"installed/THREE.DAT", "installed/THREE.DAT"},
      {"NOWHERE.DAT", "NOWHERE.DAT"},
      {"/elsewhere/MENU.DAT", "/elsewhere/MENU.DAT"},
      {"", ""},
  };
  // "Q.DAT" matches the stored q.dat, but the returned path keeps the spelling asked for.
  // "menu.dat" in the current folder also comes back as asked.
  for (const Case& c : cases)
    EXPECT_EQ(FindDataFile(c.name), c.path) << c.name;
}

TEST_F(DataFilesTest, UnsetFoldersAndFoldersOfTheNameArePassedOver) {
  const std::string installed = Folder("installed", {"MENU.DAT", "ONE.DAT"});
  SetInstalledDataFolder(installed);
  // An empty value is passed over, and so is a folder named ONE.DAT; the search goes on to the
  // installed folder. With the installed folder set to "", the unfound name comes back as given.
  setenv("GATEPOST_DATA", "", 1);  // set but empty: no folder
  ::mkdir("ONE.DAT", 0755);        // a folder of the name is not the file
  EXPECT_EQ(FindDataFile("MENU.DAT"), installed + "/MENU.DAT");
  EXPECT_EQ(FindDataFile("ONE.DAT"), installed + "/ONE.DAT");
  SetInstalledDataFolder("");
  EXPECT_EQ(FindDataFile("MENU.DAT"), "MENU.DAT");
}

// An installation moved to another prefix: bin/lagoon finds ../share/lagoon beside it.
TEST_F(DataFilesTest, ARelativeInstalledFolderIsTakenFromTheProgramsFolder) {
  const std::string installed = Folder("installed", {"MENU.DAT"});
  char program[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", program, sizeof program - 1), 0);
  std::string programFolder = program;
  programFolder.resize(programFolder.rfind('/') + 1);
  std::string upToRoot;
  // Adds one "../" per inner slash of the program's folder, and the final one is added after the
  // loop. For "/a/b/" the slash at index 2 gives "../", and the extra one makes "../../", which
  // reaches the root.
  for (std::size_t slash = 1; slash + 1 < programFolder.size(); ++slash) {
    if (programFolder[slash] == '/') upToRoot += "../";
  }
  upToRoot += "../";
  // substr(1) drops the leading slash, so the absolute folder is reached from the root. The
  // expected path joins the pieces without normalising them.
  const std::string relative = upToRoot + installed.substr(1);
  SetInstalledDataFolder(relative);
  EXPECT_EQ(FindDataFile("MENU.DAT"), programFolder + relative + "/MENU.DAT");
}

}  // namespace
}  // namespace gatepost::testing
