// The demonstration's data sets: their formulas, sizes, loop orders and the two
// seedings of the random generator.
#include "demo/demo_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "demo/demo_random.h"

namespace lumaplot {
namespace {

// Holds a pointer to the matrix, not its values, so an element is read only when the loop reaches
// its case. Row and Col count from 1.
struct ElementCase {
  const char* Name;
  RealMatrix* Matrix;
  std::uint16_t Row, Col;
  Real Expected;
};

TEST(DemoData, ElementsFollowTheirFormulas) {
  ::setenv("LUMAPLOT_SEED", "7", 1);
  MakeLineData();
  MakeChartData();
  // The expected values spell out row and column: DemoY(2,3) is 0.8 * (20 + 3) * sin(2 * 3 / 60),
  // and BarData(2,4) is 7.3 * 2 / 4 = 3.65.
  const ElementCase cases[] = {
      {"DemoX(1,1)", &DemoX, 1, 1, 4.5},
      {"DemoX(25,16)", &DemoX, 25, 16, 4.8 * 25 - 0.3 * 16},
      {"DemoX(3,7)", &DemoX, 3, 7, 4.8 * 3 - 0.3 * 7},
      {"DemoY(1,1)", &DemoY, 1, 1, 16.8 * std::sin(1.0 / 60)},
      {"DemoY(25,16)", &DemoY, 25, 16, 0.8 * 36 * std::sin(400.0 / 60)},
      {"DemoY(2,3)", &DemoY, 2, 3, 0.8 * 23 * std::sin(6.0 / 60)},
      {"BarData(3,1)", &BarData, 3, 1, 21.9},
      {"BarData(1,7)", &BarData, 1, 7, 7.3 / 7},
      {"BarData(2,4)", &BarData, 2, 4, 7.3 * 2 / 4},
  };
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_DOUBLE_EQ(GetA(*c.Matrix, c.Row, c.Col), c.Expected);
  }
  EXPECT_EQ(ARow(DemoX), 25);
  EXPECT_EQ(ACol(DemoY), 16);
  EXPECT_EQ(ARow(BarData), 3);
  EXPECT_EQ(ACol(BarData), 7);
  EXPECT_EQ(ARow(PieData), 14);
  EXPECT_EQ(ACol(PieData), 5);
  EXPECT_EQ(ARow(HistData), 100);
  EXPECT_EQ(ACol(HistData), 2);
}

// The chart data draw their random numbers after one seeding, pie first, each
// matrix column by column; with a seed set the spline page's second seeding
// starts the same sequence again.
TEST(DemoData, RandomNumbersLandColumnByColumnAfterEachSeeding) {
  ::setenv("LUMAPLOT_SEED", "12345", 1);
  MakeLineData();
  MakeChartData();
  // Has to come after MakeLineData: both fill DemoX and DemoY, and the 7 x 5 size checked below is
  // the spline page's.
  MakeSplineData();

  // Replays the seed set above, so r holds the same stream the data were made from: 70 numbers for
  // the pie, then 200 for the histogram.
  RandomizeWith(12345);
  std::vector<Real> r(1);  // r[k], k from 1
  for (int k = 0; k < 14 * 5 + 100 * 2; ++k) r.push_back(Random());

  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 14; ++j) {
      ASSERT_EQ(GetA(PieData, j, i), 10 * r[(i - 1) * 14 + j])
          << "PieData(" << j << "," << i << ")";
    }
  }
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 100; ++j) {
      // Column 2 starts at r[171], so HistData(1,2) is r[171] * -38. The integer factor is formed
      // first, leaving a single rounding, which the exact comparison relies on.
      ASSERT_EQ(GetA(HistData, j, i), r[70 + (i - 1) * 100 + j] * ((j - 20) * i))
          << "HistData(" << j << "," << i << ")";
    }
  }
  ASSERT_EQ(ARow(DemoX), 7);
  ASSERT_EQ(ACol(DemoX), 5);
  ASSERT_EQ(ARow(DemoY), 7);
  ASSERT_EQ(ACol(DemoY), 5);
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 7; ++j) {
      ASSERT_DOUBLE_EQ(GetA(DemoX, j, i), 0.689 * j);
      // Indexing starts at r[1] again, so these elements reuse the numbers that went into PieData.
      ASSERT_EQ(GetA(DemoY, j, i), 5 * r[(i - 1) * 7 + j]) << "DemoY(" << j << "," << i << ")";
    }
  }
}

TEST(DemoData, HistogramRow20IsZeroAndTheRowsBeforeItNotPositive) {
  for (const char* seed : {"0", "1", "99", "4294967295"}) {
    SCOPED_TRACE(seed);
    ::setenv("LUMAPLOT_SEED", seed, 1);
    MakeChartData();
    for (int i = 1; i <= 2; ++i) {
      EXPECT_EQ(GetA(HistData, 20, i), 0.0);
      // Negative zero compares equal to 0.0, so only the sign bit tells them apart.
      EXPECT_FALSE(std::signbit(GetA(HistData, 20, i)));
      for (int j = 1; j < 20; ++j) EXPECT_LE(GetA(HistData, j, i), 0.0);
      for (int j = 21; j <= 100; ++j) {
        EXPECT_GE(GetA(HistData, j, i), 0.0);
        // Strict because the random factor stays below 1: row 21 of column 2 must be under 2.
        EXPECT_LT(GetA(HistData, j, i), (j - 20) * i);
      }
    }
    for (int i = 1; i <= 5; ++i) {
      for (int j = 1; j <= 14; ++j) {
        EXPECT_GE(GetA(PieData, j, i), 0.0);
        EXPECT_LT(GetA(PieData, j, i), 10.0);
      }
    }
    FreeA(BarData);
    FreeA(PieData);
    FreeA(HistData);
  }
}

TEST(DemoRandom, NumbersAreUniformInTheUnitInterval) {
  RandomizeWith(42);
  int below[10] = {};
  constexpr int Count = 100000;
  for (int k = 0; k < Count; ++k) {
    const Real r = Random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    // The assertions above keep the index within 0 to 9; 0.37 counts in below[3].
    ++below[static_cast<int>(r * 10)];
  }
  for (int d = 0; d < 10; ++d) {
    // Allows 10000 plus or minus 1000, about ten standard deviations for a uniform generator.
    EXPECT_NEAR(below[d], Count / 10, Count / 100) << "decile " << d;
  }
}

TEST(DemoRandom, TheClockSeedsDifferentSequencesWithoutASeedSetting) {
  ::unsetenv("LUMAPLOT_SEED");
  Randomize();
  const Real first = Random();
  // Follows the first seeding almost at once, so the clock seed must change even over so short a
  // time.
  Randomize();
  const Real second = Random();
  EXPECT_NE(first, second);

  ::setenv("LUMAPLOT_SEED", "5", 1);
  Randomize();
  const Real seeded = Random();
  Randomize();
  EXPECT_EQ(Random(), seeded);
}

}  // namespace
}  // namespace lumaplot
