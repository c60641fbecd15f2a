#include "lumaplot/plot/curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/axes.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/markers.h"
#include "lumaplot/plot/pattern_line.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "plot_test_support.h"
#include "support/framebuffer_compare.h"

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

// A dashed curve (3333h: pattern bits 2 and 3 clear) whose last point repeats
// the one before: the segment to (102, 150) ends on a clear bit, so that
// pixel is still blank, and the repeated point draws it with bit 0. A
// repeat is only skipped where its pixel already has the colour.
TEST_F(CurveTest, APatternedCurveWhoseLastPointRepeatsDrawsThatPixel) {
  const HostColumns x = Columns({{0, 0.2, 0.2}}), y = Columns({{5, 5, 5}});
  Use(x, y);
  DrawCurveLine(1, 1, LineColour, 1, 2);
  EXPECT_EQ(AsciiRegion(100, 150, 104, 150), "###..\n");

  const HostColumns once = Columns({{0, 0.2}}), onceY = Columns({{5, 5}});
  Use(once, onceY);
  ClearDevice();
  DrawCurveLine(1, 1, LineColour, 1, 2);
  EXPECT_EQ(AsciiRegion(100, 150, 104, 150), "##...\n");
}

// [SECTION] Far points

// A curve zoomed in far beyond its data: the segment to a point thousands of
// box widths away must leave the box at its true slope, not turn towards the
// corner of the 16-bit pixel range. Every pixel drawn lies on the true line
// (to within the rounding of the line's kind), and the line runs on through
// the box without a gap.
TEST_F(CurveTest, ZoomedInCurvesKeepTheirTrueSlopeToFarPoints) {
  struct Case {
    const char* Name;
    Real X1, Y1, X2, Y2;
  };
  const Case cases[] = {
      {"from the box to far away", 5, 5, 10005, 5005},
      {"from far away into the box", 10005, 5005, 5, 5},
      {"across the box, both ends far", -99995, -49995, 100005, 50005},
      {"steep, to far below", 8, 9, 8 - 1000, 9 - 80000},
      {"beyond what a pixel can hold", 5, 5, 1e300, 0.5e300},
  };
  for (const Case& c : cases) {
    for (const bool continuous : {false, true}) {
      for (const int width : {1, 3}) {
        SCOPED_TRACE(::testing::Message()
                     << c.Name << ", continuous " << continuous << ", width " << width);
        const HostColumns x = Columns({{c.X1, c.X2}}), y = Columns({{c.Y1, c.Y2}});
        Use(x, y);
        ClearDevice();
        ContinuousPattern = continuous;
        DrawCurveLine(1, 1, LineColour, Byte(width), 1);
        // The true line in screen pixels: (100 + 10x, 200 - 10y).
        const Real sx1 = 100 + 10 * c.X1, sy1 = 200 - 10 * c.Y1;
        const Real slope = -(c.Y2 - c.Y1) / (c.X2 - c.X1);  // screen rows per column
        const bool flat = std::fabs(slope) <= 1;
        // Bresenham rounds to the nearest pixel; the pattern line truncates;
        // width 3 adds a pixel on either side.
        const Real tolerance = (continuous ? 1.0 : 0.5) + (width == 3 ? 1.0 : 0.0) + 1e-6;
        int drawn = 0;
        Real worst = 0;
        std::map<int, int> across;  // pixels per column (flat) or row (steep)
        for (int py = 100; py <= 200; ++py) {
          for (int px = 100; px <= 300; ++px) {
            if (PixelAt(px, py) != LineColour) continue;
            ++drawn;
            const Real off =
                flat ? py - (sy1 + slope * (px - sx1)) : px - (sx1 + (py - sy1) / slope);
            worst = std::max(worst, std::fabs(off));
            ++across[flat ? px : py];
          }
        }
        EXPECT_LE(worst, tolerance);
        // No gap along the visible part, well inside the box.
        const Real sx2 = 100 + 10 * c.X2, sy2 = 200 - 10 * c.Y2;
        const Real from = flat ? std::min(sx1, sx2) : std::min(sy1, sy2);
        const Real upTo = flat ? std::max(sx1, sx2) : std::max(sy1, sy2);
        int covered = 0, expected = 0;
        for (int k = 102; k <= (flat ? 298 : 198); ++k) {
          const Real other = flat ? sy1 + slope * (k - sx1) : sx1 + (k - sy1) / slope;
          if (k < from || k > upTo || other < 102 || other > (flat ? 198 : 298)) continue;
          ++expected;
          covered += across.count(k) > 0;
        }
        EXPECT_GT(expected, 40);
        EXPECT_EQ(covered, expected);
        EXPECT_EQ(CountSet(0, 0, GetMaxX(), GetMaxY()), drawn);  // nothing outside the box
      }
    }
  }
}

// The quick way of thin solid lines and the general one, against a plain
// drawing of every segment (no repeat skipped: skipping must change no
// pixel), on random curves that mix sub-pixel and longer steps, missing and
// non-finite values, and jumps far outside the pixel range and back.
struct RandomCurve {
  HostColumns X, Y;
  std::vector<PixelPosition> Present;  // positions of the present points
};

RandomCurve MakeRandomCurve(unsigned seed, int points, int farJumps) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<Real> unit(0, 1);
  std::uniform_int_distribution<int> pick(0, 99);
  RandomCurve c{Columns({{}}), Columns({{}}), {}};
  Real x = 10, y = 5;
  const Real scale = std::pow(10.0, -3 + 3 * unit(rng));  // steps of 0.01 to 10 pixels
  for (int i = 0; i < points; ++i) {
    x += scale * (unit(rng) - 0.45);
    y += scale * (unit(rng) - 0.5);
    Real px = x, py = y;
    const int what = pick(rng);
    if (what < farJumps) {
      const Real far[] = {1e5, -3e4, 4e3, 1e300, -1e300};
      (what % 2 ? px : py) = far[std::size_t(what) % 5] * (unit(rng) + 0.5);
    } else if (what < farJumps + 2) {
      const Real odd[] = {M, NaN, Inf, -Inf};
      (what % 2 ? px : py) = odd[std::size_t(pick(rng)) % 4];
    } else if (what < farJumps + 4) {
      // A point on the box edge and the pixel range's edges.
      px = std::round(x), py = (what % 2) ? 10 : 0;
    }
    c.X.Cols[0].push_back(px);
    c.Y.Cols[0].push_back(py);
    if (px != M && py != M && std::isfinite(px) && std::isfinite(py))
      c.Present.push_back({XToPosition(px), YToPosition(py)});
  }
  return c;
}

void DrawEverySegment(const std::vector<PixelPosition>& p, int width, int style, bool continuous) {
  SetViewPort(BoxLeft, BoxTop, BoxRight, BoxBottom, ClipOn);
  SetColor(LineColour);
  const auto inRange = [](PixelPosition q) { return InPixelRange(q.X) && InPixelRange(q.Y); };
  const auto penAt = [&](int px, int py) {
    if (continuous) {
      PatternLine.PenX = px;
      PatternLine.PenY = py;
    } else {
      MoveTo(px, py);
    }
  };
  const auto to = [&](int px, int py) {
    if (continuous) {
      PatternLineTo(px, py);
    } else {
      LineTo(px, py);
    }
  };
  if (continuous) {
    PatternLineStart(LineStyles[style], Byte(width));
  } else {
    SetLineStyle(UserBitLn, LineStyles[style], width == 3 ? ThickWidth : NormWidth);
  }
  penAt(RoundToPixel(p[0].X), RoundToPixel(p[0].Y));
  for (std::size_t k = 1; k < p.size(); ++k) {
    PixelPosition a = p[k - 1], b = p[k];
    if (inRange(a) && inRange(b)) {
      to(RoundToPixel(b.X), RoundToPixel(b.Y));
    } else if (ClipToPixelRange(a, b)) {
      penAt(RoundToPixel(a.X), RoundToPixel(a.Y));
      to(RoundToPixel(b.X), RoundToPixel(b.Y));
    }
  }
}

TEST_F(CurveTest, CurvesDrawWhatASegmentPerPointDraws) {
  struct Run {
    unsigned Seed;
    int Points, FarJumps;
    bool AllStyles;
  };
  // Many curves for the thin solid line, the one with a way of its own; one
  // for every other style, width and pattern line (far segments make the
  // pattern line step through the whole range, which takes its time).
  std::vector<Run> runs;
  for (unsigned seed = 1; seed <= 30; ++seed) runs.push_back({seed, 3000, 2, false});
  runs.push_back({99, 600, 1, true});
  for (const Run& r : runs) {
    const RandomCurve c = MakeRandomCurve(r.Seed, r.Points, r.FarJumps);
    ASSERT_FALSE(c.Present.empty());
    Use(c.X, c.Y);
    for (const bool continuous : {false, true}) {
      for (const int width : {1, 3}) {
        for (int style = 1; style <= 16; ++style) {
          if (!r.AllStyles && (continuous || width != 1 || style != 1)) continue;
          SCOPED_TRACE(::testing::Message() << "seed " << r.Seed << ", continuous " << continuous
                                            << ", width " << width << ", style " << style);
          ContinuousPattern = continuous;
          ClearDevice();
          DrawCurveLine(1, 1, LineColour, Byte(width), Byte(style));
          const Framebuffer drawn = testing::ScreenCopy();
          ClearDevice();
          DrawEverySegment(c.Present, width, style, continuous);
          ASSERT_TRUE(testing::FramebuffersEqual(drawn, testing::ScreenCopy(),
                                                 "curve_" + std::to_string(r.Seed)));
        }
      }
    }
  }
}

// [SECTION] Runs of values

// A host's runs of its columns, of random lengths (1 to 8 values), and at some
// rows none, where the drawing takes the element instead.
std::mt19937 RunLengths;
int RunCalls = 0;
ValueRun HostRun(const void* d, std::int32_t row, std::int32_t col) {
  ++RunCalls;
  const std::vector<Real>& v = static_cast<const HostColumns*>(d)->Cols.at(col - 1);
  const auto length = static_cast<std::int32_t>(RunLengths() % 9);
  if (length == 0) return {};
  const auto left = static_cast<std::int32_t>(v.size()) - (row - 1);
  return {v.data() + (row - 1), std::min(length, left)};
}

// A host keeping its points as (x, y) pairs gives each half as a run with a
// stride of two, of random lengths as above.
const std::vector<Real>* PairsOf = nullptr;
const void* PairsX = nullptr;
ValueRun PairRun(const void* d, std::int32_t row, std::int32_t) {
  ++RunCalls;
  const auto length = static_cast<std::int32_t>(RunLengths() % 9);
  if (length == 0) return {};
  const auto left = static_cast<std::int32_t>(PairsOf->size() / 2) - (row - 1);
  const Real* first = PairsOf->data() + 2 * (row - 1) + (d == PairsX ? 0 : 1);
  return {first, std::min(length, left), 2};
}

// Runs of one column's values, or of either half of (x, y) pairs (a stride
// of two), draw what the element hooks draw.
TEST_F(CurveTest, CurvesReadFromRunsDrawWhatCurvesReadByElementDraw) {
  ContinuousPattern = false;  // a thin solid line: the one that reads runs
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    const RandomCurve c = MakeRandomCurve(seed, 3000, 2);
    Use(c.X, c.Y);
    GetRunMX = GetRunMY = RunHooks{};
    ClearDevice();
    DrawCurveLine(1, 1, LineColour, 1, 1);
    const Framebuffer byElement = testing::ScreenCopy();

    std::vector<Real> pairs;
    for (std::size_t i = 0; i < c.X.Cols[0].size(); ++i) {
      pairs.insert(pairs.end(), {c.X.Cols[0][i], c.Y.Cols[0][i]});
    }
    PairsOf = &pairs;
    PairsX = &c.X;
    for (const RunHook run : {HostRun, PairRun}) {
      GetRunMX = GetRunMY = RunHooks{testing::HostElement, run};
      RunLengths.seed(seed);
      RunCalls = 0;
      ClearDevice();
      DrawCurveLine(1, 1, LineColour, 1, 1);
      EXPECT_GT(RunCalls, 0);
      ASSERT_TRUE(
          testing::FramebuffersEqual(byElement, testing::ScreenCopy(),
                                     (run == HostRun ? "runs_" : "pairs_") + std::to_string(seed)));
    }
    GetRunMX = GetRunMY = RunHooks{};
  }
}

// Runs belong to the element hook they were installed with: under another
// one (a drawing routine's own, or another host's), the data is not theirs.
TEST_F(CurveTest, RunsOfAnotherElementHookAreNotRead) {
  const HostColumns x = Columns({{1, 5, 9}}), y = Columns({{5, 2, 5}});
  Use(x, y);
  GetRunMX = GetRunMY = RunHooks{CountedGet, HostRun};  // not the installed HostElement
  ContinuousPattern = false;
  RunCalls = 0;
  DrawCurveLine(1, 1, LineColour, 1, 1);
  EXPECT_EQ(RunCalls, 0);
  EXPECT_GT(Count(LineColour), 0);
}

}  // namespace
}  // namespace lumaplot
