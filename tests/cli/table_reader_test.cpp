// The command's reader of fields and rows, in process: the fast path for
// plain decimals against std::from_chars, the fields the reader takes or
// refuses, and the one-pass row reader against the general one.
#include "cli/table_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

// Scans lines (each ending in a line end) as the file reader does: in a
// buffer with the bytes after them that the scanner may read, going on after
// each line it leaves. Checks every line taken against the general reader
// (the same values to the bit, extremes that are those of the values taken)
// and returns which lines were taken: '+' for each taken, '.' for each left.
std::string ScanAndCheck(const std::string& lines, Separator sep, int xColumn,
                         const std::vector<int>& yColumns) {
  std::string buffer = lines;
  buffer.append(16, '7');  // digits, so that reading past the end would show
  const RowReader reader(sep, xColumn, yColumns, false);
  const std::size_t width = yColumns.size();
  std::vector<std::vector<Real>> columns(width + 1, std::vector<Real>(64, -1));
  std::vector<Real*> out;
  for (auto& c : columns) out.push_back(c.data());
  std::vector<Real> lo(width + 1, 1e300), hi(width + 1, -1e300);
  std::vector<Real> low = lo, high = hi;
  std::string taken;
  const char* p = buffer.data();
  const char* const last = buffer.data() + lines.size();
  while (p != last) {
    const char* const from = p;
    const std::size_t n = reader.ScanPlainLines(p, last, 64, out.data(), lo.data(), hi.data());
    std::size_t start = static_cast<std::size_t>(from - buffer.data());
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t end = lines.find('\n', start);
      const std::string_view line(lines.data() + start, end - start);
      start = end + 1;
      SCOPED_TRACE(std::string(line));
      Real x = 0;
      std::vector<Real> y(width);
      int bad = 0;
      std::string why;
      EXPECT_TRUE(reader.Read(ContentOf(line), x, nullptr, y.data(), bad, why)) << why;
      if (xColumn > 0) {
        EXPECT_TRUE(SameBits(columns[0][k], x)) << columns[0][k] << " vs " << x;
        low[0] = std::min(low[0], x);
        high[0] = std::max(high[0], x);
      }
      for (std::size_t j = 0; j < width; ++j) {
        EXPECT_TRUE(SameBits(columns[j + 1][k], y[j])) << columns[j + 1][k] << " vs " << y[j];
        low[j + 1] = std::min(low[j + 1], y[j]);
        high[j + 1] = std::max(high[j + 1], y[j]);
      }
      taken += '+';
    }
    // Left at the start of the first line it does not take.
    EXPECT_EQ(static_cast<std::size_t>(p - buffer.data()), start);
    if (p == last) break;
    p = std::strchr(p, '\n') + 1;
    taken += '.';
  }
  for (std::size_t j = xColumn > 0 ? 0 : 1; j <= width; ++j) {
    EXPECT_EQ(lo[j], low[j]) << "column " << j;
    EXPECT_EQ(hi[j], high[j]) << "column " << j;
  }
  return taken;
}

TEST(RowReader, ScanningWholeLinesTakesTheLinesOfPlainDecimalsAsTheGeneralReaderReadsThem) {
  struct Case {
    const char* Lines;
    Separator Sep;
    int X;
    std::vector<int> Y;
    const char* Taken;  // a line taken: '+'; left to the general reader: '.'
  };
  for (const Case& c : {
           Case{"1 0.841471\n2 -0.5\n-3.25 12\n", Separator::Blanks, 1, {2}, "+++"},
           Case{"  1\t2.5   9 # a comment\n", Separator::Blanks, 1, {2}, "+"},
           Case{"1 2 3\n4 5 6\n", Separator::Blanks, 0, {3, 1}, "++"},
           Case{"1,2.5,x\n 1 , 2.5 \n", Separator::Comma, 1, {2}, "++"},
           Case{"1;2\n1,5;2\n1;2\n", Separator::Semicolon, 1, {2}, "+.+"},  // a decimal comma
           Case{"1 2\n1 2e3\n1 NaN\n+1 2\n1 2\n", Separator::Blanks, 1, {2}, "+...+"},
           Case{"1 2\r\n1 2\n", Separator::Blanks, 1, {2}, ".+"},
           Case{"1 2\n\n# c\n1 2\n", Separator::Blanks, 1, {2}, "+..+"},
           Case{"1,,2\n1,3,2\n", Separator::Comma, 1, {3}, ".+"},
           Case{"1\n1 2\n", Separator::Blanks, 1, {2}, ".+"},  // too few fields
           Case{"32767 1\n", Separator::Blanks, 1, {2}, "+"},
           // Digit runs past what is read eight at a time, and the edges of
           // what the fast path takes at all.
           Case{"12345678 0.12345678\n123456789012345 1\n1234567890123456789 1\n",
                Separator::Blanks,
                1,
                {2},
                "++."},
           Case{"9007199254740992 1\n9007199254740993 1\n", Separator::Blanks, 1, {2}, "+."},
           Case{".5 5. -.25\n- 1\n", Separator::Blanks, 1, {2, 3}, "+."},
           Case{".0000000000000000001 1\n0.0000000000000000001 1\n",
                Separator::Blanks,
                1,
                {2},
                "+."},
       }) {
    SCOPED_TRACE(c.Lines);
    EXPECT_EQ(ScanAndCheck(c.Lines, c.Sep, c.X, c.Y), c.Taken);
  }
}

// Random lines, mostly of plain decimals between the file's own separators,
// with odd fields and separators among them.
TEST(RowReader, ScanningRandomLinesAgreesWithTheGeneralReader) {
  const char* const plain[] = {"1",        "-0.5",         "0.841471", "123456", "-7",
                               "12345678", "12345678.125", ".5",       "5.",     "32767",
                               "0.0000",   "00000000001",  "-0.000001"};
  const char* const odd[] = {
      "1e3", "NaN", "", "+3", "1,5", "-", "x", "-12.5e-2", "99999999999999999999"};
  const char* const gaps[] = {" ", "  ", "\t", ",", ";", " , ", "# c", "\r"};
  const char* const own[] = {" ", "\t", ",", ";"};  // Blanks, Tab, Comma, Semicolon
  std::mt19937 random(20250101);
  const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
  std::size_t taken = 0;
  for (int round = 0; round < 3000; ++round) {
    const auto sep = static_cast<Separator>(random() % 4);
    std::string lines;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int l = 0; l < count; ++l) {
      const int n = static_cast<int>(random() % 6);
      for (int f = 0; f < n; ++f) {
        if (random() % 16 == 0) lines += pick(gaps);
        if (f > 0) lines += random() % 16 == 0 ? pick(gaps) : own[static_cast<int>(sep)];
        if (random() % 4 == 0) lines += " ";
        lines += random() % 12 == 0 ? pick(odd) : pick(plain);
      }
      if (random() % 16 == 0) lines += pick(gaps);
      lines += '\n';
    }
    const int x = static_cast<int>(random() % 3);
    std::vector<int> y = {1 + static_cast<int>(random() % 3)};
    if (random() % 2 == 0) y.push_back(1 + static_cast<int>(random() % 4));
    SCOPED_TRACE(lines);
    const std::string took = ScanAndCheck(lines, sep, x, y);
    taken += static_cast<std::size_t>(std::count(took.begin(), took.end(), '+'));
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(taken, 1000u);  // the scanner's own path, not only the lines it leaves
}

// [SECTION] Large files

// A file of several MiB is read by several threads, in pieces taken in turn:
// the rows come out in the file's order (every value, and every run of the
// columns ending where its piece does), with their extremes, and the first
// bad field is named by its line in the whole file.
class LargeFile : public ::testing::Test {
 protected:
  static constexpr int Rows = 400'000;  // about 6 MiB
  std::string path_ = ::testing::TempDir() + "lumaplot-large-" +
                      std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".txt";
  void TearDown() override { std::remove(path_.c_str()); }
  // Row r (from 1) as written, a comment line every 1000 rows.
  void Write(int badRow) {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (int r = 1; r <= Rows; ++r) {
      if (r % 1000 == 0) std::fputs("# a comment line\n", f);
      if (r == badRow) {
        std::fputs("12 x7\n", f);
      } else {
        std::fprintf(f, "%d %.6f\n", r, Value(r));
      }
    }
    std::fclose(f);
  }
  static double Value(int r) { return std::sin(r / 1000.0) * 1e3; }
};

TEST_F(LargeFile, IsReadInTheFilesOrder) {
  Write(0);
  const Table t = ReadTable(path_, ColumnRequest{}, false);
  ASSERT_EQ(t.Rows, static_cast<std::size_t>(Rows));
  ASSERT_EQ(t.X.Size(), t.Rows);
  ASSERT_EQ(t.Y.size(), 1u);
  double lo = 1e300, hi = -1e300;
  char text[64];
  for (int r = 1; r <= Rows; ++r) {
    const auto i = static_cast<std::size_t>(r - 1);
    // 32767 marks a missing point to the library: the reader keeps it a unit
    // in the last place above.
    ASSERT_EQ(t.X[i], r == 32767 ? std::nextafter(32767.0, 65534.0) : r);
    std::snprintf(text, sizeof text, "%.6f", Value(r));
    double y = 0;
    std::from_chars(text, text + std::strlen(text), y);
    ASSERT_TRUE(SameBits(t.Y[0][i], y)) << "row " << r;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_EQ(t.Y[0].PushedMin(), lo);
  EXPECT_EQ(t.Y[0].PushedMax(), hi);
  EXPECT_EQ(t.X.PushedMin(), 1);
  EXPECT_EQ(t.X.PushedMax(), Rows);
  // The runs cover the column once, each value the one indexing gives.
  for (std::size_t i = 0; i < t.Rows;) {
    std::size_t count = 0;
    const Real* run = t.X.Run(i, count);
    ASSERT_GE(count, 1u);
    count = std::min(count, t.Rows - i);
    for (std::size_t k = 0; k < count; ++k) ASSERT_EQ(run[k], t.X[i + k]) << i + k;
    i += count;
  }
}

TEST_F(LargeFile, NamesTheLineOfABadFieldFarIn) {
  const int bad = Rows - 1234;
  Write(bad);
  const int line = bad + (bad - 1) / 1000;  // the comment lines before it
  try {
    (void)ReadTable(path_, ColumnRequest{}, false);
    FAIL() << "no error";
  } catch (const UserError& e) {
    EXPECT_EQ(std::string(e.what()), path_ + ":" + std::to_string(line) + ":2: \"x7\" is not a " +
                                         "number (nor a missing mark: empty, NaN, ?, -, NA)");
  }
}

}  // namespace
}  // namespace lumaplot::testing
