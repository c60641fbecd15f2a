// String and number utilities: the label text of reals, decimal exponents,
// fixed-width strings, comma fields, Power, FileExists and GetKey.
#include "lumaplot/screen/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "lumaplot/platform/keyboard.h"
#include "support/child_process.h"

namespace lumaplot {
namespace {

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

// [SECTION] RealToText

struct RealToTextCase {
  Real x;
  const char* text;
};

TEST(RealToText, ShortLabelText) {
  const RealToTextCase cases[] = {
      // Up to six significant digits, cut, not rounded.
      {123.456, "123.456"},
      {1234.5678, "1234.56"},  // cut, not rounded
      {12345.678, "12345.6"},
      {123456.7, "123456"},  // six digits before the point: integer digits only
      {0.5, "0.5"},
      {2, "2"},
      {-0.0000001, "0"},  // rounds to zero: no sign
      {-3.25, "-3.25"},
      {0, "0"},
      {100, "100"},  // trailing zeros stop at the point
      {0.1234567, "0.12345"},
      // Rounding to 6 decimals comes first, then the cuts.
      {9.9999999, "10"},
      {99999.9999999, "100000"},
      {1234.5699, "1234.56"},
      {0.0001234, "0.00012"},
      {0.0000004, "0"},
      {-0.0, "0"},
      {-123456.7, "-123456"},
      {12345678.9, "12345678"},  // every integer digit, not seven characters
      {-0.5, "-0.5"},
      {1e18, "1000000000000000000"},  // still fits the 20-character buffer
      // The integer part no longer fits the buffer: scientific notation.
      {-1e18, "-1.00000E+18"},
      {1e19, "1.00000E+19"},
      {-2.5e300, "-2.50000E+300"},
      // Non-finite values.
      {NaN, "NaN"},
      {Inf, "Inf"},
      {-Inf, "-Inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RealToText(c.x), c.text);
  }
}

// [SECTION] DecExponent

TEST(DecExponent, ExponentOfScientificNotation) {
  const struct {
    Real x;
    int exponent;
  } cases[] = {
      {0.00123, -3},       {-45000, 4},    {0, 0},           {1, 0},   {123.45, 2}, {-0.5, -1},
      {9.999999999999, 1},  // rounding to 10 digits carries into the exponent
      {9.9999999999, 0},    // exactly 10 nines after the point: no carry
      {1e-300, -300},      {1.7e308, 308}, {4.9e-324, -324}, {NaN, 0}, {Inf, 0},    {-Inf, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(DecExponent(c.x), c.exponent);
  }
}

// [SECTION] Strings

TEST(PadOrCut, PadsOrCutsToLength) {
  EXPECT_EQ(PadOrCut("abc", '*', 5), "abc**");
  EXPECT_EQ(PadOrCut("abcdef", '*', 3), "abc");
  EXPECT_EQ(PadOrCut("abc", '*', 3), "abc");
  EXPECT_EQ(PadOrCut("abc", '*', 0), "");
  EXPECT_EQ(PadOrCut("", '-', 2), "--");
  // Results never exceed 80 characters.
  EXPECT_EQ(PadOrCut("x", '.', 200), "x" + std::string(79, '.'));
  EXPECT_EQ(PadOrCut(std::string(90, 'a'), '.', 85), std::string(80, 'a'));
}

TEST(PadRight, PadsWithBlanks) {
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  const std::string eighty = std::string(79, 'x') + "y";
  EXPECT_EQ(PadRight(eighty, 79), std::string(79, 'x'));  // drops the last character
}

TEST(UpperStr, OnlyLettersAToZ) {
  EXPECT_EQ(UpperStr("abc xyz 09 AZ"), "ABC XYZ 09 AZ");
  EXPECT_EQ(UpperStr("\x82t\xe9"), "\x82T\xe9");  // code page 437 letters unchanged
  EXPECT_EQ(UpperStr("{`@[}"), "{`@[}");          // neighbours of the letter ranges
  EXPECT_EQ(UpperStr(std::string(100, 'q')), std::string(80, 'Q'));
}

TEST(StripBlanks, RemovesSpacesAndTabsEverywhere) {
  EXPECT_EQ(StripBlanks(" 1 .. 5 "), "1..5");
  EXPECT_EQ(StripBlanks("\t2..15 ,\t1\t"), "2..15,1");
  EXPECT_EQ(StripBlanks(" \t "), "");
  EXPECT_EQ(StripBlanks("a\nb"), "a\nb");  // only space and tab are blanks
}

TEST(FieldCount, CountsCommaFields) {
  const struct {
    const char* s;
    int count;
  } cases[] = {
      {"", 0},        {"  ", 0}, {"\t \t", 0}, {"1..16", 1},
      {"2..15,1", 2}, {",", 2},  {" , ", 2},   {"1,,3,", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(FieldCount(c.s), c.count);
  }
  EXPECT_EQ(FieldCount(std::string(255, ',')), 255);  // 256 fields do not wrap to 0
}

TEST(GetField, NthFieldWithoutBlanks) {
  const struct {
    int n;
    const char* s;
    const char* field;
  } cases[] = {
      {2, " 1..5 , 7 ", "7"}, {1, " 1..5 , 7 ", "1..5"}, {3, "1,2", ""},   {0, "1,2", ""},
      {-1, "1,2", ""},        {2, "1,,3", ""},           {3, "1,,3", "3"}, {1, "", ""},
      {1, "  ", ""},          {1, " a b ", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " of '" + c.s + "'");
    EXPECT_EQ(GetField(c.n, c.s), c.field);
  }
}

TEST(GetField, LastFieldOfAFullLengthString) {
  const std::string s = std::string(253, '1') + ",2";  // 255 characters
  EXPECT_EQ(GetField(2, s), "2");
  EXPECT_EQ(GetField(1, s), std::string(253, '1'));
}

// [SECTION] Power

TEST(Power, ZeroRulesAndPowers) {
  EXPECT_EQ(Power(0, 0), 1.0);
  EXPECT_EQ(Power(1e-17, -1e-17), 1.0);
  EXPECT_EQ(Power(1e-20, 2), 0.0);
  EXPECT_EQ(Power(-1e-20, 2), 0.0);
  EXPECT_EQ(Power(10, 0), 1.0);
  EXPECT_DOUBLE_EQ(Power(10, -2), 0.01);
  EXPECT_DOUBLE_EQ(Power(2, 0.5), std::sqrt(2.0));
  // Whole powers of ten are exact: tick steps are compared against them.
  for (int e = -12; e <= 12; ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(Power(10, e), std::stod("1e" + std::to_string(e)));
  }
  EXPECT_TRUE(std::isnan(Power(-10, 2)));
}

// [SECTION] FileExists

TEST(FileExists, FilesAndDirectories) {
  const std::string path = "utils_test_file_exists.tmp";
  std::ofstream(path) << "x";
  EXPECT_TRUE(FileExists(path));
  EXPECT_TRUE(FileExists("."));  // directories too
  std::remove(path.c_str());
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists(std::string(".\0x", 3)));  // not "." cut at the zero byte
}

// [SECTION] GetKey

TEST(GetKey, ExtendedKeysGiveScanCodeTimes256) {
  UseKeyScript("Down a Home Up Left Right End Ins Del PgUp PgDn Alt-X F1 Enter Esc");
  const std::uint16_t expected[] = {KeyDown,  'a',     KeyHome, KeyUp,    KeyLeft,
                                    KeyRight, KeyEnd,  KeyIns,  KeyDel,   KeyPgUp,
                                    KeyPgDn,  KeyAltX, 0x3B00,  KeyEnter, KeyEsc};
  for (std::uint16_t code : expected) {
    SCOPED_TRACE(code);
    EXPECT_EQ(GetKey(false), code);
  }
}

TEST(GetKey, PushedKeysReadWithoutFlush) {
  UseKeyScript("");
  PushKey(KeyDown);
  PushKey('a');
  EXPECT_EQ(GetKey(false), KeyDown);
  EXPECT_EQ(GetKey(false), 97);
}

TEST(GetKey, FlushDropsTypedAheadKeys) {
  UseKeyScript("+x +Down +y b");
  EXPECT_EQ(GetKey(true), 'b');
}

TEST(GetKey, WithoutFlushTypedAheadKeysAreRead) {
  UseKeyScript("+x +Down b");
  EXPECT_EQ(GetKey(false), 'x');
  EXPECT_EQ(GetKey(false), KeyDown);
  EXPECT_EQ(GetKey(false), 'b');
}

TEST(WaitKey, WaitsForOneNewKey) {
  UseKeyScript("+a b c");
  WaitKey();
  EXPECT_EQ(GetKey(false), 'c');
}

TEST(GetKey, FlushedKeysAreNotAnswers) {
  // Only typed-ahead keys: after the flush the wait finds the script used up.
  const auto result = testing::RunInChild([] {
    UseKeyScript("+a +Enter");
    GetKey(true);
  });
  EXPECT_TRUE(result.Exited);
  EXPECT_EQ(result.ExitStatus, 3);
  EXPECT_NE(result.Stderr.find("key script used up"), std::string::npos) << result.Stderr;
}

}  // namespace
}  // namespace lumaplot
