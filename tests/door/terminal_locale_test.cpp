// Whether the sysop's terminal is shown UTF-8, from the locale's name alone where the name
// settles it. The answer must be the one the locale itself gives once loaded, installed or not.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "door/lowlevel/local_terminal.h"

namespace gatepost::testing {
namespace {

struct Name {
  const char* name;
  bool settled;  // the name alone says UTF-8 (or plain C)
};

constexpr Name kNames[] = {
    {"", true},
    {"C", true},
    {"POSIX", true},
    {"C.UTF-8", true},
    {"C.utf8", true},
    {"en_US.UTF-8", true},
    {"de_DE.utf8@euro", true},
    {"sv_SE.Utf-8", true},
    {"nosuch_XX.UTF-8", true},
    {"en_US", false},
    {"de_DE@euro", false},
    {"en_US.ISO-8859-1", false},
    {"ru_RU.KOI8-R", false},
    {"ja_JP.eucJP", false},
    {"en_US.UTF-16", false},
};

TEST(TerminalLocale, NamesThatSayUtf8SettleItAsTheLoadedLocaleWould) {
  for (const Name& name : kNames) {
    SCOPED_TRACE(name.name);
    EXPECT_EQ(LocaleNameShowsUtf8(name.name), name.settled);
    // An empty name means the C locale (to setlocale it would mean the environment's).
    if (!name.settled || *name.name == '\0') continue;
    // Loaded, or the C locale when it is not installed: the same answer.
    std::setlocale(LC_CTYPE, "C");
    std::setlocale(LC_CTYPE, name.name);
    EXPECT_TRUE(CodesetShowsUtf8(nl_langinfo(CODESET)));
  }
  std::setlocale(LC_CTYPE, "C");
}

// The three variables cleared for a test and put back after it.
class TerminalLocaleFromEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      const char* value = std::getenv(kVariables[i]);
      if (value != nullptr) saved_[i] = value;
      ::unsetenv(kVariables[i]);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (saved_[i]) {
        ::setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kVariables[i]);
      }
    }
    std::setlocale(LC_CTYPE, "C");
  }

 private:
  static constexpr std::array<const char*, 3> kVariables = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_F(TerminalLocaleFromEnvironment, TheFirstOfLcAllLcCtypeAndLangThatIsSetDecides) {
  EXPECT_TRUE(TerminalIsUtf8());  // nothing set: the C locale
  ::setenv("LANG", "en_US.UTF-8", 1);
  ::setenv("LC_CTYPE", "", 1);  // empty counts as unset
  EXPECT_TRUE(TerminalIsUtf8());
  // A name the locale must answer for: the C locale's ASCII when it is not installed, its own
  // codeset when it is; either way the answer of the loaded locale.
  ::setenv("LC_CTYPE", "en_US.ISO-8859-1", 1);
  std::setlocale(LC_CTYPE, "C");
  const char* loaded = std::setlocale(LC_CTYPE, "en_US.ISO-8859-1");
  const bool expected = loaded == nullptr || CodesetShowsUtf8(nl_langinfo(CODESET));
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(TerminalIsUtf8(), expected);
  ::setenv("LC_ALL", "C.UTF-8", 1);
  EXPECT_TRUE(TerminalIsUtf8());
}

}  // namespace
}  // namespace gatepost::testing
