// Class numbers of the histogram and the counting of a column.
#include "lumaplot/charts/histogram_classes.h"

#include <gtest/gtest.h>

#include <limits>

#include "chart_test_support.h"

namespace lumaplot::charts {
namespace {

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

TEST(ClassOf, BoundariesBelongToTheLowerClassAndTheMaximumToTheLast) {
  const struct {
    Real V, Lo, Hi;
    int Classes, Class;
  } cases[] = {
      // 16 classes over 0..16.
      {0, 0, 16, 16, 1},
      {1, 0, 16, 16, 1},
      {1.0001, 0, 16, 16, 2},
      {8, 0, 16, 16, 8},
      {8.001, 0, 16, 16, 9},
      {15.9999, 0, 16, 16, 16},
      {16, 0, 16, 16, 16},
      // Negative ranges, one class, a hundred classes.
      {-10, -10, -2, 4, 1},
      {-2, -10, -2, 4, 4},
      {-6, -10, -2, 4, 2},
      {123.4, 5, 999, 1, 1},
      {1, 0, 1, 100, 100},
      {0.0099, 0, 1, 100, 1},
      {0.0101, 0, 1, 100, 2},
      // A range spanning nearly all of the Real type still counts sensibly.
      {0, -1e308, 1e308, 2, 1},
      {1e308, -1e308, 1e308, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.V << " in " << c.Lo << ".." << c.Hi << " / " << c.Classes);
    EXPECT_EQ(ClassOf(c.V, c.Lo, c.Hi, c.Classes), c.Class);
  }
}

TEST(ClassOf, MissingNonFiniteAndOutsideValuesAreNotCounted) {
  for (Real v : {MissingValue, NaN, Inf, -Inf, -0.001, 16.001, -1e300}) {
    EXPECT_EQ(ClassOf(v, 0, 16, 16), 0) << v;
  }
  // MissingValue is missing even inside the range.
  EXPECT_EQ(ClassOf(MissingValue, 0, 40000, 16), 0);
}

TEST(ClassesInUse, HeldTo1Through100) {
  EXPECT_EQ(ClassesInUse(0), 1);
  EXPECT_EQ(ClassesInUse(1), 1);
  EXPECT_EQ(ClassesInUse(16), 16);
  EXPECT_EQ(ClassesInUse(100), 100);
  EXPECT_EQ(ClassesInUse(101), 100);
  EXPECT_EQ(ClassesInUse(255), 100);
}

TEST(CountClasses, CountsEachValueOnceAndReturnsTheLargestCount) {
  charttest::UseTableHooks();
  charttest::Table data{{{9}, {0, 1, 1.0001, 16, MissingValue, 8, 8, NaN, 3, 16, 8, 20}}};
  OneBased<std::int32_t, MaxHistClasses> counts;
  counts[50] = 7;  // left over from an earlier histogram
  EXPECT_EQ(CountClasses(&data, 2, 0, 16, 16, counts), 3);
  OneBased<std::int32_t, MaxHistClasses> expected;
  expected[1] = 2;   // 0 and 1
  expected[2] = 1;   // 1.0001
  expected[3] = 1;   // 3, on the boundary of classes 3 and 4
  expected[8] = 3;   // 8 three times
  expected[16] = 2;  // 16 twice; 20 lies beyond the manual limit
  EXPECT_EQ(counts, expected);
}

}  // namespace
}  // namespace lumaplot::charts
