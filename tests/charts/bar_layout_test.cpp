// The arithmetic that fixes a bar chart's picture: margins, bar unit and gap,
// bar and label positions, ticks and the zero row.
#include "lumaplot/charts/bar_layout.h"

#include <gtest/gtest.h>

#include <limits>

#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"

namespace lumaplot::charts {
namespace {

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// [SECTION] Bar unit, gap and positions

TEST(BarUnit, ThreeSeriesFiveCategoriesWithGap1Make19Units) {
  EXPECT_DOUBLE_EQ(BarUnit(190, 3, 5, 1.0), 10.0);   // 3 x 5 + 4 x 1 = 19 units
  EXPECT_DOUBLE_EQ(BarUnit(150, 3, 5, 0.0), 10.0);   // no gap: 15 units
  EXPECT_DOUBLE_EQ(BarUnit(230, 7, 3, 1.0), 10.0);   // the demonstration's 7 series x 3 rows
  EXPECT_DOUBLE_EQ(BarUnit(100, 1, 1, 5.0), 100.0);  // one category has no gap
}

TEST(BarUnit, BelowThreePixelsOrNoNumberIsTooMany) {
  EXPECT_TRUE(BarUnitUsable(3.0));
  EXPECT_FALSE(BarUnitUsable(2.999));
  EXPECT_FALSE(BarUnitUsable(NaN));
  EXPECT_FALSE(BarUnitUsable(BarUnit(190, 0, 0, 1.0)));  // no bars: -190 per unit
}

TEST(BarPositions, GroupsFillTheBoxWithOneBarWidthBetweenThem) {
  const Real unit = 10, pitch = GroupPitch(unit, 3, 1.0);
  EXPECT_DOUBLE_EQ(pitch, 40.0);
  // Series j of category i starts at (j - 1) * U + (i - 1) * (C * U + G).
  EXPECT_EQ(BarLeft(unit, pitch, 1, 1), 0);
  EXPECT_EQ(BarLeft(unit, pitch, 3, 1), 20);
  EXPECT_EQ(BarLeft(unit, pitch, 1, 2), 40);   // one empty bar width after 0..29
  EXPECT_EQ(BarLeft(unit, pitch, 3, 5), 180);  // the last bar ends at 189, the box edge
  // Labels centred under their group of C * U pixels.
  EXPECT_EQ(CategoryLabelX(100, unit, pitch, 3, 1), 115);
  EXPECT_EQ(CategoryLabelX(100, unit, pitch, 3, 2), 155);
}

TEST(BarPositions, FractionalUnitsRoundHalfAwayFromZero) {
  const Real unit = 12.5, pitch = GroupPitch(unit, 2, 0.5);  // 25 + 6.25
  EXPECT_DOUBLE_EQ(pitch, 31.25);
  EXPECT_EQ(BarLeft(unit, pitch, 2, 1), 13);  // 12.5
  EXPECT_EQ(BarLeft(unit, pitch, 1, 3), 63);  // 62.5
  EXPECT_EQ(BarLeft(unit, pitch, 2, 3), 75);
  EXPECT_EQ(CategoryLabelX(0, unit, pitch, 2, 2), 44);  // 31.25 + 12.5
}

TEST(ThinBarOffset, PutsTheThreePixelLineInTheMiddleOfItsSlot) {
  // nearest((U - 1.5) / 2): the line's centre column within the slot.
  const struct {
    Real Unit;
    int Offset;
  } cases[] = {{3, 1}, {4, 1}, {5, 2}, {10, 4}, {12.5, 6}, {20, 9}};
  for (const auto& c : cases) EXPECT_EQ(ThinBarOffset(c.Unit), c.Offset) << c.Unit;
}

// [SECTION] Margins

BarAxis PlainAxis() { return {25, 5, 0, 25, 1, 0, 5}; }               // ticks 25..0 step 5
BarAxis FactorAxis() { return {30000, 5000, 0, 30000, 1000, 0, 6}; }  // labels 30..0, x10^3

TEST(BarChartMargins, AutomaticFromTitleLabelsAndTickTexts) {
  // No title, no labels anywhere: top 2 rows, bottom 1.5 rows, left the
  // widest tick text ("25") plus 2, right 2 (8 x 8 font).
  EXPECT_EQ(BarChartMargins(PlainAxis(), false), (BoxMargins{16, 12, 32, 16}));
  // Category labels take 2 rows and half a row.
  EXPECT_EQ(BarChartMargins(PlainAxis(), true).Bottom, 20);
  PlotTitle = " Title ";
  XLabel = "Branches";
  EXPECT_EQ(BarChartMargins(PlainAxis(), true), (BoxMargins{20, 36, 32, 16}));
  EXPECT_EQ(BarChartMargins(PlainAxis(), false).Bottom, 20);  // the X label alone
  // A vertical Y label takes two more columns.
  YLabel = "%";
  EXPECT_EQ(BarChartMargins(PlainAxis(), true).Left, 48);
}

TEST(BarChartMargins, FactorMarkAndHorizontalYLabelWidenTheLeftMargin) {
  // Factor alone: 3 characters (" x10") against tick texts of 2 ("30").
  EXPECT_EQ(BarChartMargins(FactorAxis(), false).Left, (3 + 2) * 8);
  VerticalYLabel = false;
  YLabel = "Profit";
  // The label line reads "Profit x10": 3 + 1 + 6 characters.
  EXPECT_EQ(BarChartMargins(FactorAxis(), false).Left, (10 + 2) * 8);
  // Without a factor the label alone.
  EXPECT_EQ(BarChartMargins(PlainAxis(), false).Left, (6 + 2) * 8);
  // Wider tick texts win.
  const BarAxis wide{0.00075, 0.00025, -0.00075, 0, 1, 0, 3};  // "-0.00075" is 8 wide
  EXPECT_EQ(BarChartMargins(wide, false).Left, (8 + 2) * 8);
}

TEST(BarChartMargins, SettingsOverrideEachMargin) {
  TopMargin = 1;
  BottomMargin = 4;
  LeftMargin = 10;
  RightMargin = 0;
  CharHeight = 14;
  EXPECT_EQ(BarChartMargins(PlainAxis(), true), (BoxMargins{14, 56, 80, 0}));
}

// [SECTION] Ticks and the zero row

TEST(BarTicks, FromTheTopDownWithTheZeroRowWhereTheLabelReads0) {
  const BarAxis mixed{30, 5, -10, 20, 1, 0, 6};  // 20, 15, ..., -10
  const auto ticks = BarTicks(mixed, 16, 0, 10.0);
  ASSERT_EQ(ticks.size(), 7u);
  const char* texts[] = {"20", "15", "10", "5", "0", "-5", "-10"};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(ticks[k].Y, 16 + 50 * k);
    EXPECT_EQ(ticks[k].Text, texts[k]);
  }
  EXPECT_EQ(BarZeroRow(ticks, 16), 200);
}

TEST(BarTicks, ZeroFoundAlthoughTheRunningLabelValueIsNotExactlyZero) {
  // 0.3 - 0.1 - 0.1 - 0.1 is 5.6e-17, which still reads "0".
  const BarAxis small{0.3, 0.1, 0, 0.3, 1, 0, 3};
  const auto ticks = BarTicks(small, 0, 0, 1000.0);
  EXPECT_EQ(ticks.back().Text, "0");
  EXPECT_EQ(BarZeroRow(ticks, 0), 300);
}

TEST(BarTicks, TopLabelGivesWayToTheMarkAboveTheAxis) {
  const BarAxis negative{25, 5, -25, 0, 1, 0, 5};  // 0 at the top
  // Vertical Y label and no factor: nothing above the axis, the top label stays.
  EXPECT_EQ(BarTicks(negative, 0, 0, 10.0).front().Text, "0");
  // With the horizontal Y label line the top label is left out, even with an
  // empty Y label, as long as the tail is shorter than a character.
  VerticalYLabel = false;
  EXPECT_EQ(BarTicks(negative, 0, 0, 10.0).front().Text, "");
  EXPECT_EQ(BarTicks(negative, 0, 7, 10.0).front().Text, "");
  EXPECT_EQ(BarTicks(negative, 0, 8, 10.0).front().Text, "0");
  VerticalYLabel = true;
  EXPECT_EQ(BarTicks(FactorAxis(), 0, 0, 0.01).front().Text, "");
  EXPECT_EQ(BarTicks(FactorAxis(), 0, 0, 0.01)[1].Text, "25");
}

TEST(BarZeroRow, WithoutAZeroTickTheMappingGivesIt) {
  // The top tick "0" was left out: value 0 maps through YToPixel.
  VerticalYLabel = false;
  const BarAxis negative{25, 5, -25, 0, 1, 0, 5};
  const auto ticks = BarTicks(negative, 40, 0, 10.0);
  YTop = negative.Top + negative.Tail;
  YScale = 10.0;
  EXPECT_EQ(BarZeroRow(ticks, 40), 0);
  // The mapping, not the box position, decides: a box whose top is 0.5 above zero.
  YTop = 0.5;
  EXPECT_EQ(BarZeroRow(ticks, 40), 5);
}

TEST(RangeBarAxis, TheAxisAlwaysTakesInZero) {
  YMin = 3;
  YMax = 21.9;
  BarAxis a = RangeBarAxis();
  EXPECT_EQ(YMin, 0);
  EXPECT_EQ(YMax, 21.9);
  EXPECT_EQ(a.FirstTick, 0);
  EXPECT_GE(a.Top, 21.9);
  YMin = -21.9;
  YMax = -3;
  a = RangeBarAxis();
  EXPECT_EQ(YMax, 0);
  EXPECT_EQ(a.Top, 0);
  EXPECT_LE(a.FirstTick, -21.9);
  YMin = -4;
  YMax = 9;
  a = RangeBarAxis();
  EXPECT_EQ(YMin, -4);
  EXPECT_EQ(YMax, 9);
  EXPECT_DOUBLE_EQ(a.Span, a.Top - a.FirstTick);
}

}  // namespace
}  // namespace lumaplot::charts
