#include <gtest/gtest.h>

#include <gatepost/runtime_error.h>
#include <gatepost/text.h>

namespace gatepost {
namespace {

// Leading numbers are read only as plain decimals: "1.5E2" gives 1.5 and "3D2" gives 3, so
// exponent letters stop the read, "- 4" gives 0 because a blank may not follow the sign, and
// "19200,2400" stops at the comma.
TEST(NumericValue, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"2400 BAUD", 2400}, {"  12abc", 12}, {"", 0},        {"abc", 0}, {"-5", -5},
      {"2.5", 2.5},        {"+7", 7},       {"1.5E2", 1.5}, {"1E5", 1}, {"3D2", 3},
      {"12e-1", 12},       {".5", 0.5},     {"3599", 3599}, {"- 4", 0}, {"19200,2400", 19200}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << c.text;
}

// Halves go to the even neighbour, so 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. Values
// outside -32768..32767 throw a RuntimeError whose Number is kOverflow, and ToInt32 does the same
// past 2147483647.
TEST(ToInt16, RoundsHalfToEvenAndRaisesOverflow) {
  EXPECT_EQ(ToInt16(2.5), 2);
  EXPECT_EQ(ToInt16(3.5), 4);
  EXPECT_EQ(ToInt16(-2.5), -2);
  EXPECT_EQ(ToInt16(32767), 32767);
  EXPECT_EQ(ToInt16(-32768), -32768);
  try {
    ToInt16(32768);
    FAIL() << "no overflow";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.Number, kOverflow);
  }
  EXPECT_THROW(ToInt32(3e9), RuntimeError);
  EXPECT_EQ(ToInt32(2147483647), 2147483647);
}

TEST(PrintForm, PutsBlanksAroundTheDigits) {
  EXPECT_EQ(PrintForm(53), " 53 ");
  EXPECT_EQ(PrintForm(0), " 0 ");
  // A negative number takes no leading blank, because its minus sign fills that place: -5 gives
  // "-5 " where 53 gives " 53 ".
  EXPECT_EQ(PrintForm(-5), "-5 ");
}

// Each '#' is a digit place, filled from the right. Unused places become blanks, so 5 with "###"
// gives "  5", and a comma is written only where digits stand on both sides of it.
TEST(FormatMask, RightAlignsWithSeparators) {
  EXPECT_EQ(FormatMask(5, "###"), "  5");
  EXPECT_EQ(FormatMask(1234, "#,###"), "1,234");
  EXPECT_EQ(FormatMask(12345, "##,###"), "12,345");
  EXPECT_EQ(FormatMask(1000, "####"), "1000");
}

TEST(TextHelpers, TrimOnlyBlanksAndChangeOnlyAsciiLetters) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  // Only spaces are trimmed; tabs stay.
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  // Only ASCII letters change case, so byte 0x84 passes through as it is.
  EXPECT_EQ(UpperCase("c:\\bbs\\door.sys\x84"), "C:\\BBS\\DOOR.SYS\x84");
  EXPECT_EQ(Right("DORINFO1.DEF", 3), "DEF");
  // The start position is 1-based: position 2 with length 3 of "HELLO" gives "ELL".
  EXPECT_EQ(Mid("HELLO", 2, 3), "ELL");
  EXPECT_EQ(Left("AB", 5), "AB");
}

}  // namespace
}  // namespace gatepost
