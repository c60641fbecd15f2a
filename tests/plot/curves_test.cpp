#include "lumaplot/plot/curves.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/markers.h"
#include "lumaplot/plot/pattern_line.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "plot_test_support.h"

namespace lumaplot {
namespace {

using testing::AsciiRegion;
using testing::Columns;
using testing::CountSet;
using testing::HostColumns;
using testing::PixelAt;

constexpr Real M = MissingValue;
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();
constexpr int LineColour = 2, MarkColour = 3;

// The axes box is (100, 100) - (300, 200); world x 0..20 and y 0..10 at 10
// pixels per unit, so point (x, y) lies at screen (100 + 10x, 200 - 10y).
class CurveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphMode();
    ClearDevice();
    testing::InstallHostHooks();
    BoxLeft = 100, BoxTop = 100, BoxRight = 300, BoxBottom = 200;
    XLeft = 0, XScale = 10, YTop = 10, YScale = 10;
  }
  void Use(const HostColumns& x, const HostColumns& y) {
    PlotX = &x;
    PlotY = &y;
  }
  static int Count(int colour) {
    int n = 0;
    for (auto p : Screen().Pixels) n += p == colour;
    return n;
  }
};

TEST_F(CurveTest, MissingPointIsBridgedAndGetsNoMarker) {
  const HostColumns x = Columns({{1, 5, 9}}), y = Columns({{5, M, 5}});
  Use(x, y);
  DrawCurveLine(1, 1, LineColour, 1, 1);
  DrawCurveMarkers(1, 1, DotMarker, MarkColour);
  // One straight run along y = 150 from x = 110 to 190, dots at both ends.
  EXPECT_EQ(Count(MarkColour), 2);
  EXPECT_EQ(PixelAt(110, 150), MarkColour);
  EXPECT_EQ(PixelAt(190, 150), MarkColour);
  EXPECT_EQ(Count(LineColour), 79);
  EXPECT_EQ(CountSet(110, 150, 190, 150), 81);
}

TEST_F(CurveTest, OnlyPresentPointGetsOneMarkerAndNoLine) {
  // Missing or not finite: X in rows 1 and 3, Y in rows 2 and 4.
  const HostColumns x = Columns({{M, 1, NaN, 4, 5}}), y = Columns({{1, M, 3, Inf, 5}});
  Use(x, y);
  EXPECT_EQ(FirstValidPoint(1, 1), 5);
  DrawCurveLine(1, 1, LineColour, 1, 1);
  DrawCurveMarkers(1, 1, DotMarker, MarkColour);
  EXPECT_EQ(Count(LineColour), 0);
  EXPECT_EQ(Count(MarkColour), 1);
  EXPECT_EQ(PixelAt(150, 150), MarkColour);

  const HostColumns none = Columns({{M, NaN, 2}}), noneY = Columns({{1, 1, M}});
  Use(none, noneY);
  EXPECT_EQ(FirstValidPoint(1, 1), 4);
}

TEST_F(CurveTest, StyleAndMarkerKindChooseWhatIsDrawn) {
  struct Case {
    int Style, Marker;
    bool Line, Markers;
  };
  const Case cases[] = {
      {1, 0, true, false},  {0, 11, false, true},  {0, 0, false, false},
      {16, 11, true, true}, {17, 11, false, true}, {255, 0, false, false},
  };
  const HostColumns x = Columns({{1, 5, 9}}), y = Columns({{1, 5, 9}});
  Use(x, y);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.Style << " marker " << c.Marker);
    ClearDevice();
    DrawCurveLine(1, 1, LineColour, 1, Byte(c.Style));
    DrawCurveMarkers(1, 1, Byte(c.Marker), MarkColour);
    EXPECT_EQ(Count(LineColour) > 0, c.Line);
    EXPECT_EQ(Count(MarkColour), c.Markers ? 3 : 0);
  }
}

TEST_F(CurveTest, LinesAreClippedToTheBoxWhateverTheValues) {
  const HostColumns x = Columns({{1, 1e9, 19, -1e300, 10}});
  const HostColumns y = Columns({{5, 5, -1e12, 1e300, 5}});
  Use(x, y);
  for (int width : {1, 3}) {
    for (bool continuous : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "width " << width << " continuous " << continuous);
      ClearDevice();
      ContinuousPattern = continuous;
      DrawCurveLine(1, 1, LineColour, Byte(width), 1);
      EXPECT_GT(Count(LineColour), 0);
      EXPECT_EQ(CountSet(100, 100, 300, 200), Count(LineColour));
    }
  }
}

TEST_F(CurveTest, MarkersAreClippedToTheBoxWidenedByMarkerSize) {
  MarkerSize = 4;
  // On the box corner: the whole 9 x 7 rectangle. Half a unit further out:
  // only what lies within 4 pixels of the box.
  const HostColumns x = Columns({{0, -0.5}}), y = Columns({{10, 5}});
  Use(x, y);
  DrawCurveMarkers(1, 1, RectangleMarker, MarkColour);
  EXPECT_EQ(AsciiRegion(95, 96, 105, 104), testing::Picture({"...........",  //
                                                             ".#########.",  //
                                                             ".#.......#.",  //
                                                             ".#.......#.",  //
                                                             ".#.......#.",  //
                                                             ".#.......#.",  //
                                                             ".#.......#.",  //
                                                             ".#########.",  //
                                                             "..........."}));
  // The second rectangle spans x 91..99 around y 150; x 91..95 are cut away.
  EXPECT_EQ(CountSet(85, 140, 95, 160), 0);
  EXPECT_EQ(AsciiRegion(96, 147, 99, 147), "####\n");
  EXPECT_EQ(PixelAt(99, 150), MarkColour);
}

TEST_F(CurveTest, ContinuousPatternRunsOnAcrossPoints) {
  ContinuousPattern = true;
  const HostColumns x = Columns({{0, 0.2, 0.4}}), y = Columns({{5, 5, 5}});
  Use(x, y);
  DrawCurveLine(1, 1, LineColour, 1, 2);  // 3333h
  EXPECT_EQ(AsciiRegion(100, 150, 105, 150), "##..#.\n");
}

TEST_F(CurveTest, WidthThreeIsThreePixelsAcross) {
  const HostColumns x = Columns({{2, 8}}), y = Columns({{5, 5}});
  Use(x, y);
  for (bool continuous : {false, true}) {
    SCOPED_TRACE(continuous);
    ClearDevice();
    ContinuousPattern = continuous;
    DrawCurveLine(1, 1, LineColour, 3, 1);
    EXPECT_EQ(AsciiRegion(150, 147, 150, 153),
              testing::Picture({".", ".", "#", "#", "#", ".", "."}));
  }
}

// Dense curves skip segments and markers that stay on the last pixel. The
// picture must be exactly what drawing every point gives.
struct DensePoints {
  HostColumns X, Y;
  std::vector<std::pair<int, int>> Pixels;  // present points, box relative
};

DensePoints MakeDense(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<Real> jitter(-0.04, 0.04);
  DensePoints d{Columns({{}}), Columns({{}}), {}};
  for (int i = 0; i < 3000; ++i) {
    Real x = i * 0.0067 + jitter(rng), y = 5 + 4 * std::sin(i * 0.004) + jitter(rng);
    if (i % 97 == 5) x = M;
    if (i % 89 == 7) y = M;
    if (i % 500 == 250) y = 40;  // far out of the box and back
    d.X.Cols[0].push_back(x);
    d.Y.Cols[0].push_back(y);
    if (x != M && y != M) d.Pixels.push_back({XToPixel(x), YToPixel(y)});
  }
  return d;
}

TEST_F(CurveTest, DenseCurvesLookAsIfEveryPointWereDrawn) {
  const DensePoints d = MakeDense(11);
  Use(d.X, d.Y);
  for (bool continuous : {false, true}) {
    for (int width : {1, 3}) {
      for (int style = 1; style <= 16; ++style) {
        SCOPED_TRACE(::testing::Message()
                     << "continuous " << continuous << " width " << width << " style " << style);
        ContinuousPattern = continuous;
        ClearDevice();
        DrawCurveLine(1, 1, LineColour, Byte(width), Byte(style));
        const auto drawn = Screen().Pixels;

        ClearDevice();
        SetViewPort(BoxLeft, BoxTop, BoxRight, BoxBottom, ClipOn);
        SetColor(LineColour);
        const auto& p = d.Pixels;
        if (continuous) {
          PatternLineStart(LineStyles[style], Byte(width));
          PatternLine.PenX = p[0].first;
          PatternLine.PenY = p[0].second;
          for (std::size_t i = 1; i < p.size(); ++i) PatternLineTo(p[i].first, p[i].second);
        } else {
          SetLineStyle(UserBitLn, LineStyles[style], width == 3 ? ThickWidth : NormWidth);
          MoveTo(p[0].first, p[0].second);
          for (std::size_t i = 1; i < p.size(); ++i) LineTo(p[i].first, p[i].second);
        }
        ASSERT_TRUE(drawn == Screen().Pixels);
      }
    }
  }
}

TEST_F(CurveTest, DenseMarkersLookAsIfEveryPointWereDrawn) {
  const DensePoints d = MakeDense(12);
  Use(d.X, d.Y);
  for (int kind = 1; kind <= 16; ++kind) {
    SCOPED_TRACE(kind);
    ClearDevice();
    DrawCurveMarkers(1, 1, Byte(kind), MarkColour);
    const auto drawn = Screen().Pixels;
    ClearDevice();
    const int m = MarkerSize;
    SetViewPort(BoxLeft - m, BoxTop - m, BoxRight + m, BoxBottom + m, ClipOn);
    SetColor(MarkColour);
    for (const auto& [x, y] : d.Pixels) DrawMarker(x + m, y + m, Byte(kind));
    ASSERT_TRUE(drawn == Screen().Pixels);
  }
}

// Reads per (row, column): each drawer reads every point once, the first
// present one included; Y is not read where X is missing before the start.
struct Counted {
  HostColumns Data;
  mutable std::map<std::pair<int, int>, int> Reads;
};
Real CountedGet(const void* d, std::int32_t r, std::int32_t c) {
  const auto* m = static_cast<const Counted*>(d);
  ++m->Reads[{r, c}];
  return m->Data.Cols.at(c - 1).at(r - 1);
}
std::int32_t CountedRows(const void* d, std::int32_t c) {
  return testing::HostRowCount(&static_cast<const Counted*>(d)->Data, c);
}

TEST_F(CurveTest, EachDrawerReadsEveryPointOnce) {
  Counted x{Columns({{M, 1, 2, 3, M, 5}}), {}};
  Counted y{Columns({{1, M, 2, 3, 4, 5}}), {}};
  NRowX = CountedRows;
  GetMX = CountedGet;
  GetMY = CountedGet;
  PlotX = &x;
  PlotY = &y;
  DrawCurveLine(1, 1, LineColour, 1, 1);
  DrawCurveMarkers(1, 1, PlusChar, MarkColour);
  for (int row = 1; row <= 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ((x.Reads[{row, 1}]), 2);
    EXPECT_EQ((y.Reads[{row, 1}]), row == 1 ? 0 : 2);  // row 1: X missing before the start
  }
}

}  // namespace
}  // namespace lumaplot
