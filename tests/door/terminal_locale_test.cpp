// Whether the sysop's terminal is shown UTF-8: from the codeset of the locale once it is
// loaded, never from its name alone.
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "door/lowlevel/local_terminal.h"

namespace gatepost::testing {
namespace {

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

struct Setting {
  const char* name;
  const char* lcAll;  // null: not set
  const char* lcCtype;
  const char* lang;
  bool utf8;
};

// What the locale really is decides, never its name: a locale that is not installed (xx_XX
// never is) leaves the C library in C, and says nothing of the terminal. Whichever of
// ISO-8859-1's forms is installed, it is not UTF-8.
constexpr Setting kSettings[] = {
    {"nothing set: the C locale", nullptr, nullptr, nullptr, true},
    {"C", nullptr, nullptr, "C", true},
    {"POSIX", nullptr, nullptr, "POSIX", true},
    {"C.UTF-8", nullptr, nullptr, "C.UTF-8", true},
    {"C.utf8 in LC_CTYPE", nullptr, "C.utf8", "xx_XX.ISO-8859-1", true},
    {"an empty LC_CTYPE counts as unset", nullptr, "", "C.UTF-8", true},
    {"LC_ALL first", "C.UTF-8", "xx_XX.ISO-8859-1", "xx_XX.ISO-8859-1", true},
    {"a UTF-8 name not installed", nullptr, nullptr, "xx_XX.UTF-8", false},
    {"a Latin-1 name not installed", nullptr, nullptr, "xx_XX.ISO-8859-1", false},
    {"Latin-1, installed or not", nullptr, nullptr, "en_US.ISO-8859-1", false},
    {"LC_ALL not installed", "xx_XX.UTF-8", nullptr, "C.UTF-8", false},
};

TEST_F(TerminalLocaleFromEnvironment, TheLoadedLocalesCodesetDecides) {
  for (const Setting& setting : kSettings) {
    const char* values[] = {setting.lcAll, setting.lcCtype, setting.lang};
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (int i = 0; i < 3; ++i) {
      if (values[i] == nullptr) {
        ::unsetenv(names[i]);
      } else {
        ::setenv(names[i], values[i], 1);
      }
    }
    EXPECT_EQ(TerminalIsUtf8(), setting.utf8) << setting.name;
    // The door's own character classes stay the C locale's.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << setting.name;
  }
}

}  // namespace
}  // namespace gatepost::testing
