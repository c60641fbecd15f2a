// The arithmetic that fixes a pie chart's picture.
#include "lumaplot/charts/pie_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lumaplot::charts {
namespace {

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();
constexpr Real EgaRatio = 0.75;  // a pixel shape of the kind the EGA has: taller than wide

TEST(PieRadius, FitsTheAreaOnTheScreenWhicheverSideIsShorter) {
  const struct {
    Real W, H, Ratio;
    int R;
  } cases[] = {
      // Height decides: R = nearest(H / 2.35 / ratio).
      {400, 300, EgaRatio, 170},  // 300 / 2.35 / 0.75 = 170.2
      {640, 338, EgaRatio, 192},  // the whole EGA plot area less nothing: 191.8
      {235, 235, 1.0, 100},       // W * ratio = H: still the height rule
      // Width decides when W * ratio < H: R = nearest(W / 2.35).
      {200, 300, EgaRatio, 85},  // 85.1
      {100, 300, 1.0, 43},       // 42.55
      // An area with no room (long labels, a tiny cell) gives no pie, not a negative one.
      {-50, 300, EgaRatio, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H << " ratio " << c.Ratio);
    const int r = PieRadius(c.W, c.H, c.Ratio);
    EXPECT_EQ(r, c.R);
    if (r > 0) {
      // The pie, R wide and R * ratio high, fits in both directions.
      EXPECT_LE(2 * r, c.W / 2.35 * 2 + 1);
      EXPECT_LE(2 * r * c.Ratio, c.H / 2.35 * 2 + 1);
    }
  }
}

TEST(ExplodedRadius, ShrinksByOnePlusTheFactor) {
  EXPECT_EQ(ExplodedRadius(170, 0.25), 136);  // 170 / 1.25
  EXPECT_EQ(ExplodedRadius(100, 0.25), 80);
  EXPECT_EQ(ExplodedRadius(100, 0.0), 100);
  EXPECT_EQ(ExplodedRadius(100, 1.0), 50);
  // A factor without meaning leaves the pie as it is, instead of dividing by zero.
  EXPECT_EQ(ExplodedRadius(100, -1.0), 100);
  EXPECT_EQ(ExplodedRadius(100, -3.0), 100);
  EXPECT_EQ(ExplodedRadius(100, NaN), 100);
}

// The cumulative angles of a column, as DrawPieChart forms them.
std::vector<SectorSpan> Sectors(std::initializer_list<Real> values) {
  Real sum = 0;
  for (Real v : values) sum += std::abs(v);
  std::vector<SectorSpan> out;
  Real prev = 0;
  for (Real v : values) {
    const Real angle = std::abs(v) / sum * 360 + prev;
    out.push_back(SectorAngles(prev, angle));
    prev = angle;
  }
  return out;
}

TEST(SectorAngles, CumulativeWholeDegreesWithTheirCaps) {
  EXPECT_EQ(Sectors({1, 1, 1}), (std::vector<SectorSpan>{{0, 120}, {120, 240}, {240, 360}}));
  EXPECT_EQ(Sectors({7}), (std::vector<SectorSpan>{{0, 360}}));
  EXPECT_EQ(Sectors({-1, 3}), (std::vector<SectorSpan>{{0, 90}, {90, 360}}));  // by size
  // Rounding of the running total, not of each share: 1/7 is 51.43 degrees.
  EXPECT_EQ(Sectors({1, 1, 1, 1, 1, 1, 1}),
            (std::vector<SectorSpan>{
                {0, 51}, {51, 103}, {103, 154}, {154, 206}, {206, 257}, {257, 309}, {309, 360}}));
  // A tiny share gets an empty sector (Start = End) but still counts.
  EXPECT_EQ(Sectors({1000, 1, 1000}), (std::vector<SectorSpan>{{0, 180}, {180, 180}, {180, 360}}));
  // A last sector starting at 359.7 degrees starts at 359, not 360; no end passes 360.
  EXPECT_EQ(SectorAngles(359.7, 360.0), (SectorSpan{359, 360}));
  EXPECT_EQ(SectorAngles(359.2, 360.4), (SectorSpan{359, 360}));
}

TEST(SectorMiddle, IsTheHalfwayDirectionInRadians) {
  EXPECT_DOUBLE_EQ(SectorMiddle({0, 120}), 60 * 0.0174532778);
  EXPECT_DOUBLE_EQ(SectorMiddle({90, 180}), 135 * 0.0174532778);
  EXPECT_DOUBLE_EQ(SectorMiddle({180, 181}), 180.5 * 0.0174532778);  // a real half
}

TEST(ExplodeOffset, MovesAlongTheMiddleDirectionWiderByOneOverTheRatio) {
  const Real deg = 0.0174532778;
  const struct {
    Real MiddleDegrees;
    PixelOffset Expected;
  } cases[] = {
      {0, {33, 0}},     // 100 * 0.25 / 0.75 = 33.3 to the right
      {45, {24, -18}},  // 23.57 right, 17.68 up
      {135, {-24, -18}}, {225, {-24, 18}},
      {315, {24, 18}},   {90, {0, -25}},  // straight up by R * factor
      {270, {0, 25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.MiddleDegrees);
    EXPECT_EQ(ExplodeOffset(100, c.MiddleDegrees * deg, EgaRatio, 0.25), c.Expected);
  }
  EXPECT_EQ(ExplodeOffset(80, 0, 1.0, 0.5), (PixelOffset{40, 0}));
}

TEST(Legend, RowsStepByTheBoxAndTwoPixelsAndStopBeforeTheWindowBottom) {
  EXPECT_EQ(LegendBoxSize(8), 10);
  EXPECT_EQ(LegendBoxSize(14), 17);
  EXPECT_EQ(LegendRowY(0, 10, 1), 12);
  EXPECT_EQ(LegendRowY(16, 10, 2), 40);
  // The whole EGA plot area (WinBottom 337): rows 1..27 fit, row 28 would reach 346.
  EXPECT_TRUE(LegendRowFits(LegendRowY(0, 10, 27), 10, 337));
  EXPECT_FALSE(LegendRowFits(LegendRowY(0, 10, 28), 10, 337));
  EXPECT_FALSE(LegendRowFits(325, 10, 335));  // touching the bottom row is too far
  // Far rows do not overflow.
  EXPECT_FALSE(LegendRowFits(LegendRowY(0, 10, std::numeric_limits<std::int32_t>::max()), 10, 337));
}

TEST(PercentText, OneDecimalRoundedHalfUpAtLeastThreeWide) {
  const struct {
    Real Value, Sum;
    const char* Text;
  } cases[] = {
      {1, 4, "25.0"},      {1, 1, "100.0"},        {1, 3, "33.3"},
      {2, 3, "66.7"},      {1, 8, "12.5"},         {1, 16, "6.3"},  // 6.25 rounds up
      {0, 5, "0.0"},       {1, 2000, "0.1"},       {1, 40000, "0.0"},
      {999, 1000, "99.9"}, {9999, 10000, "100.0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PercentText(c.Value, c.Sum), c.Text) << c.Value << "/" << c.Sum;
  // A share that is no number (a host changing its data between two reads) shows as 0.
  EXPECT_EQ(PercentText(NaN, 4), "0.0");
  EXPECT_EQ(PercentText(8, 4), "100.0");
}

TEST(PieSumText, PlainForExponentsMinus6To6ElseScientificIn12Characters) {
  const struct {
    Real Sum;
    const char* Text;
  } cases[] = {
      {250, "250"},
      {3.5, "3.5"},
      {9999999, "9999999"},  // exponent 6
      {1e7, " 1.00000E+07"},
      {12345678, " 1.23457E+07"},
      {4.25e12, " 4.25000E+12"},
      {0.00123, "0.00123"},
      {2e-7, " 2.00000E-07"},  // exponent -7
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PieSumText(c.Sum), c.Text) << c.Sum;
    if (c.Text[0] == ' ') {
      EXPECT_EQ(std::string(c.Text).size(), 12u);
    }
  }
}

TEST(PieSumUsable, OnlyAPositiveFiniteTotal) {
  EXPECT_TRUE(PieSumUsable(1e-300));
  EXPECT_TRUE(PieSumUsable(250));
  EXPECT_FALSE(PieSumUsable(0));
  EXPECT_FALSE(PieSumUsable(NaN));
  EXPECT_FALSE(PieSumUsable(Inf));
}

}  // namespace
}  // namespace lumaplot::charts
