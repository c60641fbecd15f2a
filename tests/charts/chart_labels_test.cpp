// The charts' label hook: its default, its start-up value and the cut to 80
// characters that every chart applies to a host's labels.
#include "lumaplot/charts/chart_labels.h"

#include <gtest/gtest.h>

#include <limits>

namespace lumaplot {
namespace {

TEST(DefaultLabel, IsTheDecimalNumberWithoutBlanks) {
  const struct {
    std::int32_t N;
    const char* Text;
  } cases[] = {{1, "1"},
               {0, "0"},
               {-5, "-5"},
               {2024, "2024"},
               {255, "255"},
               {std::numeric_limits<std::int32_t>::max(), "2147483647"},
               {std::numeric_limits<std::int32_t>::min(), "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(DefaultLabel(c.N), c.Text) << c.N;
}

TEST(GetLabel, HoldsDefaultLabelBeforeTheHostRuns) { EXPECT_EQ(GetLabel, &DefaultLabel); }

std::string LongLabel(std::int32_t n) { return std::string(100, static_cast<char>('a' + n)); }
std::string YearLabel(std::int32_t n) { return std::to_string(n + 1988); }

TEST(ChartLabel, AsksTheInstalledHookAndCutsAt80Characters) {
  GetLabel = YearLabel;
  EXPECT_EQ(ChartLabel(1), "1989");
  GetLabel = LongLabel;
  EXPECT_EQ(ChartLabel(2), std::string(80, 'c'));
}

}  // namespace
}  // namespace lumaplot
