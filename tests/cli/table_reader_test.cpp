// The command's reader of fields and rows, in process: the fast path for
// plain decimals against std::from_chars, the fields the reader takes or
// refuses, and the one-pass row reader against the general one.
#include "cli/table_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace lumaplot::testing {
namespace {

using namespace lumaplot::cli;

// Compares the stored bytes, so a difference in the last bit, or between 0 and -0, counts. The ==
// operator would let the second pass.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PlainDecimal, GivesWhatFromCharsGivesForRandomDecimals) {
  // The fixed seed gives the same decimals on each run, so a failure can be repeated.
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string s = random() % 3 == 0 ? "-" : "";
    for (int d = 0; d < digits; ++d) s += static_cast<char>('0' + random() % 10);
    // The offset from the end runs from 0 to `digits`, so the point can fall anywhere from after
    // the last digit to before the first, but not before the sign: "-12" may become "-12.", "-1.2"
    // or "-.12".
    if (random() % 4 != 0) s.insert(s.size() - random() % (digits + 1), ".");
    Real fast = 0, exact = 0;
    const bool took = ReadPlainDecimal(s.data(), s.data() + s.size(), fast);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), exact);
    ASSERT_EQ(ec, std::errc()) << s;
    // The fast reader may decline a field, which is no failure. What it does accept must match
    // from_chars bit for bit.
    if (took) {
      ASSERT_TRUE(SameBits(fast, exact)) << s << ": " << fast << " vs " << exact;
    }
  }
}

TEST(ReadField, NumbersMissingMarksAndRefusals) {
  struct Case {
    const char* Field;
    Separator Sep;
    FieldValue Kind;
    Real Value;
  };
  // A number equal to MissingValue would be taken for a gap, so the field "32767" must come back
  // as the next double above it. The second argument just gives the direction.
  const Real above32767 = std::nextafter(MissingValue, 2 * MissingValue);
  // The separator decides what a comma means: "1,5" is 1.5 between semicolons but is refused where
  // commas separate fields. "1e400" is too large for a double and must be refused, not turned into
  // infinity.
  for (const Case& c : {
           Case{"12.5", Separator::Blanks, FieldValue::Number, 12.5},
           Case{"+3", Separator::Blanks, FieldValue::Number, 3},
           Case{"-1e-3", Separator::Blanks, FieldValue::Number, -1e-3},
           Case{"1,5", Separator::Semicolon, FieldValue::Number, 1.5},
           Case{"32767", Separator::Blanks, FieldValue::Number, above32767},
           Case{"", Separator::Comma, FieldValue::Missing, MissingValue},
           Case{"NaN", Separator::Blanks, FieldValue::Missing, MissingValue},
           Case{"nan", Separator::Blanks, FieldValue::Missing, MissingValue},
           Case{"?", Separator::Blanks, FieldValue::Missing, MissingValue},
           Case{"-", Separator::Blanks, FieldValue::Missing, MissingValue},
           Case{"NA", Separator::Blanks, FieldValue::Missing, MissingValue},
           Case{"inf", Separator::Blanks, FieldValue::NotANumber, 0},
           Case{"1e400", Separator::Blanks, FieldValue::NotANumber, 0},
           Case{"1,5", Separator::Comma, FieldValue::NotANumber, 0},
           Case{"12a", Separator::Blanks, FieldValue::NotANumber, 0},
           Case{"--1", Separator::Blanks, FieldValue::NotANumber, 0},
       }) {
    SCOPED_TRACE(c.Field);
    Real v = 0;
    EXPECT_EQ(ReadField(c.Field, c.Sep, v), c.Kind);
    // Missing fields must also deliver MissingValue. A refused field's value is not checked.
    if (c.Kind != FieldValue::NotANumber) {
      EXPECT_TRUE(SameBits(v, c.Value)) << v;
    }
  }
}

TEST(RowReader, OnePassReadingAgreesWithTheGeneralReaderOrLeavesTheLineToIt) {
  struct Case {
    const char* Line;
    Separator Sep;
    bool Plain;  // the one-pass reader takes it
  };
  for (const Case& c : {
           Case{"1 2.5 -3", Separator::Blanks, true},
           Case{"  1\t2.5   9 # a comment", Separator::Blanks, true},
           Case{"1,2.5,x", Separator::Comma, true},  // the third field is not read
           Case{" 1 , 2.5 ", Separator::Comma, true},
           Case{"1;2 5", Separator::Semicolon, false},  // "2 5" is not a number
           Case{"1 2e3", Separator::Blanks, false},
           Case{"1 NaN", Separator::Blanks, false},
           Case{"1 2\r", Separator::Blanks, false},
           Case{"1,,2", Separator::Comma, false},
       }) {
    SCOPED_TRACE(c.Line);
    // X comes from column 1 and the single Y from column 2, so a third field cannot spoil a line.
    const RowReader reader(c.Sep, 1, {2}, false);
    Real x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int bad = 0;
    std::string why;
    // The one-pass reader gets the raw line, comment included, while the general one gets what
    // ContentOf leaves of it.
    EXPECT_EQ(reader.ReadPlain(c.Line, x1, &y1), c.Plain);
    const bool general = reader.Read(ContentOf(c.Line), x2, nullptr, &y2, bad, why);
    // When the one-pass reader declines, nothing is asked of the general one, since such lines may
    // be readable ("1 2e3") or not ("1;2 5").
    if (c.Plain) {
      EXPECT_TRUE(general);
      EXPECT_EQ(x1, x2);
      EXPECT_EQ(y1, y2);
    }
  }
}

}  // namespace
}  // namespace lumaplot::testing
