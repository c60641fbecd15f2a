// Lines, rectangles and pixels of the emulated device: ends, corners, line
// patterns, width 3, and clipping for any coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/recording.h"
#include "support/case_names.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::FramebuffersEqual;
using testing::OpenTestScreen;
using testing::ScreenCopy;
using testing::ScreenMatchesArt;

class LineTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenTestScreen("ega"); }
};

// A framebuffer with everything outside the screen rectangle (l, t)-(r, b) set to 0.
Framebuffer MaskedTo(Framebuffer fb, int l, int t, int r, int b) {
  for (int y = 0; y < fb.Height; ++y) {
    for (int x = 0; x < fb.Width; ++x) {
      if (x < l || x > r || y < t || y > b)
        fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x] = 0;
    }
  }
  return fb;
}

int CountColor(int color) {
  int n = 0;
  for (std::uint8_t p : Screen().Pixels) n += p == color;
  return n;
}

// A random viewport of the screen, corners in order.
struct Viewport {
  int L, T, R, B;
};
Viewport RandomViewport(std::mt19937& rng) {
  std::uniform_int_distribution<int> vx(0, 639), vy(0, 349);
  int l = vx(rng), r = vx(rng), t = vy(rng), b = vy(rng);
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  return {l, t, r, b};
}

struct ArtCase {
  const char* Name;
  int X1, Y1, X2, Y2;
  const char* Art;  // the 8 x 5 block at (0, 0)
};

class LineArtTest : public LineTest, public ::testing::WithParamInterface<ArtCase> {};

TEST_P(LineArtTest, DrawsBothEndsAndTheRoundedPixelsBetween) {
  const ArtCase& c = GetParam();
  Line(c.X1, c.Y1, c.X2, c.Y2);
  EXPECT_TRUE(ScreenMatchesArt(0, 0, c.Art, c.Name));
  // The same pixels whichever end comes first.
  ClearDevice();
  Line(c.X2, c.Y2, c.X1, c.Y1);
  EXPECT_TRUE(ScreenMatchesArt(0, 0, c.Art, std::string(c.Name) + "_reversed"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LineArtTest,
                         ::testing::Values(ArtCase{"point", 2, 1, 2, 1, R"(
                                 ........
                                 ..#.....
                                 ........
                                 ........
                                 ........)"},
                                           ArtCase{"horizontal", 1, 2, 6, 2, R"(
                                 ........
                                 ........
                                 .######.
                                 ........
                                 ........)"},
                                           ArtCase{"vertical", 3, 0, 3, 4, R"(
                                 ...#....
                                 ...#....
                                 ...#....
                                 ...#....
                                 ...#....)"},
                                           ArtCase{"diagonal", 0, 0, 4, 4, R"(
                                 #.......
                                 .#......
                                 ..#.....
                                 ...#....
                                 ....#...)"},
                                           ArtCase{"shallow", 0, 1, 7, 3, R"(
                                 ........
                                 ##......
                                 ..####..
                                 ......##
                                 ........)"},
                                           ArtCase{"steep_up_left", 3, 4, 1, 0, R"(
                                 .#......
                                 ..#.....
                                 ..#.....
                                 ...#....
                                 ...#....)"}),
                         testing::NamedBy([](const auto& c) { return c.Name; }));

TEST_F(LineTest, ClippedLineEqualsTheUnclippedOneMaskedToTheViewport) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> x(-900, 1500), y(-700, 1000);
  struct Style {
    int Kind;
    unsigned Pattern;
    int Width;
  };
  const Style styles[] = {
      {SolidLn, 0, NormWidth}, {UserBitLn, 0x2D3B, NormWidth}, {DashedLn, 0, ThickWidth}};
  for (int i = 0; i < 300; ++i) {
    const Style& s = styles[i % 3];
    SetLineStyle(s.Kind, s.Pattern, s.Width);
    const int x1 = x(rng), y1 = y(rng), x2 = x(rng), y2 = y(rng);
    const Viewport v = RandomViewport(rng);
    const int l = v.L, t = v.T, r = v.R, b = v.B;

    SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
    ClearViewPort();
    Line(x1, y1, x2, y2);
    const Framebuffer whole = MaskedTo(ScreenCopy(), l, t, r, b);

    ClearViewPort();
    SetViewPort(l, t, r, b, ClipOn);
    Line(x1 - l, y1 - t, x2 - l, y2 - t);
    ASSERT_TRUE(FramebuffersEqual(ScreenCopy(), whole, "clipped_line_" + std::to_string(i)))
        << "line (" << x1 << ", " << y1 << ")-(" << x2 << ", " << y2 << ") viewport (" << l << ", "
        << t << ")-(" << r << ", " << b << ") style " << s.Kind << " width " << s.Width;
  }
}

// The screen pixels of a line drawn on the whole screen, and the same line
// drawn again inside a viewport: exactly the first set's pixels inside it.
std::vector<std::pair<int, int>> LinePixels(int x1, int y1, int x2, int y2) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  ClearDevice();
  Line(x1, y1, x2, y2);
  std::vector<std::pair<int, int>> pixels;
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      if (GetPixel(x, y) != 0) pixels.emplace_back(x, y);
    }
  }
  return pixels;
}

::testing::AssertionResult ClippedLineKeepsItsPixels(const std::vector<std::pair<int, int>>& whole,
                                                     int x1, int y1, int x2, int y2, int l, int t,
                                                     int r, int b) {
  ClearDevice();
  SetViewPort(l, t, r, b, ClipOn);
  Line(x1 - l, y1 - t, x2 - l, y2 - t);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  int inside = 0;
  for (const auto& [x, y] : whole) {
    if (x < l || x > r || y < t || y > b) continue;
    ++inside;
    if (GetPixel(x, y) == 0)
      return ::testing::AssertionFailure() << "missing (" << x << ", " << y << ")";
  }
  const int drawn = CountColor(15);
  if (drawn != inside) {
    return ::testing::AssertionFailure() << drawn - inside << " pixels outside the unclipped line";
  }
  return ::testing::AssertionSuccess();
}

// Clip edges where the line's exact position is a half step (the rounding
// point): the clipping solves t(i) = row with an exact division there, which
// random coordinates almost never hit. Every band of rows, and of columns,
// across lines whose slopes put many pixel centres on half steps.
TEST_F(LineTest, ClipEdgesOnExactHalfStepsKeepTheUnclippedPixels) {
  struct Case {
    int X1, Y1, X2, Y2;
  };
  const Case lines[] = {{10, 10, 30, 20}, {30, 20, 10, 10}, {10, 20, 30, 10}, {10, 10, 20, 30},
                        {20, 10, 10, 30}, {10, 10, 18, 16}, {10, 10, 16, 18}, {10, 12, 50, 14}};
  const unsigned patterns[] = {0xFFFF, 0x2D3B};
  for (const unsigned pattern : patterns) {
    SetLineStyle(UserBitLn, pattern, NormWidth);
    for (const Case& c : lines) {
      const auto whole = LinePixels(c.X1, c.Y1, c.X2, c.Y2);
      const int left = std::min(c.X1, c.X2) - 1, right = std::max(c.X1, c.X2) + 1;
      const int top = std::min(c.Y1, c.Y2) - 1, bottom = std::max(c.Y1, c.Y2) + 1;
      for (int t = top; t <= bottom; ++t) {
        for (int b = t; b <= bottom; ++b) {
          ASSERT_TRUE(ClippedLineKeepsItsPixels(whole, c.X1, c.Y1, c.X2, c.Y2, 0, t, GetMaxX(), b))
              << "line (" << c.X1 << ", " << c.Y1 << ")-(" << c.X2 << ", " << c.Y2 << ") rows " << t
              << ".." << b << " pattern " << pattern;
        }
      }
      for (int l = left; l <= right; ++l) {
        for (int r = l; r <= right; ++r) {
          ASSERT_TRUE(ClippedLineKeepsItsPixels(whole, c.X1, c.Y1, c.X2, c.Y2, l, 0, r, GetMaxY()))
              << "line (" << c.X1 << ", " << c.Y1 << ")-(" << c.X2 << ", " << c.Y2 << ") columns "
              << l << ".." << r << " pattern " << pattern;
        }
      }
    }
  }
  // The case that shows it: slope 1/2, rows 13..16 cut the line where it
  // stands exactly half way between rows 12 and 13, and 16 and 17.
  SetLineStyle(SolidLn, 0, NormWidth);
  ClearDevice();
  SetViewPort(0, 13, GetMaxX(), 16, ClipOn);
  Line(10, -3, 30, 7);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  EXPECT_TRUE(ScreenMatchesArt(10, 12, R"(
      .....................
      .....##..............
      .......##............
      .........##..........
      ...........##........
      .....................
  )",
                               "half_step_rows"));
}

TEST_F(LineTest, CoordinatesFarOutsideTheScreenAreClippedExactly) {
  // Row 10 from end to end of the int range: the whole row and nothing else.
  Line(INT_MIN, 10, INT_MAX, 10);
  EXPECT_EQ(CountColor(15), GetMaxX() + 1);
  for (int x : {0, 320, GetMaxX()}) EXPECT_EQ(GetPixel(x, 10), 15);

  // The main diagonal of the int range passes through (k, k).
  ClearDevice();
  Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(CountColor(15), GetMaxY() + 1);
  for (int k : {0, 100, GetMaxY()}) EXPECT_EQ(GetPixel(k, k), 15) << k;

  // Steep, through the screen's corner region; and lines that miss the screen.
  ClearDevice();
  Line(5, INT_MIN, 5, INT_MAX);
  EXPECT_EQ(CountColor(15), GetMaxY() + 1);
  ClearDevice();
  Line(INT_MIN, INT_MIN, INT_MIN + 5, INT_MAX);
  Line(INT_MAX, 0, INT_MAX, GetMaxY());
  Line(-10, -1, INT_MAX, -1);
  Line(INT_MIN, INT_MAX, INT_MAX, INT_MAX - 7);
  EXPECT_EQ(CountColor(15), 0);
}

TEST_F(LineTest, ViewportOffsetsAtTheIntLimitsStayInside) {
  SetViewPort(600, 300, GetMaxX(), GetMaxY(), ClipOn);
  Line(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(INT_MAX - 1, 0, INT_MAX, 20);
  Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  // Nothing outside the viewport.
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      if (x < 600 || y < 300) {
        ASSERT_EQ(Screen().Pixels[y * 640 + x], 0) << x << "," << y;
      }
    }
  }
}

TEST_F(LineTest, WithClippingOffAViewportStillNeverWritesOutsideTheScreen) {
  SetViewPort(100, 100, 200, 200, ClipOff);
  Line(-1000, -1000, 2000, 2000);            // screen (-900, -900)-(2100, 2100)
  EXPECT_EQ(GetPixel(-100, -100), 15);       // screen (0, 0): outside the viewport
  EXPECT_EQ(CountColor(15), GetMaxY() + 1);  // the diagonal's on-screen part
  Bar(-500, -500, 5000, 5000);
  EXPECT_EQ(CountColor(15), 640 * 350);
}

TEST_F(LineTest, UserPatternStartsWithBitZeroAtTheFirstEnd) {
  // Bits 0, 1, 3 and 8: pixels 0, 1, 3, 8, 16, 17, 19, 24 from the first end.
  SetLineStyle(UserBitLn, 0x010B, NormWidth);
  Line(0, 0, 25, 0);
  Line(25, 2, 0, 2);  // from the right
  Line(0, 4, 0, 25);  // downwards
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      ##.#....#.......##.#....#.
      ..........................
      .#....#.##.......#....#.##
  )",
                               "pattern_horizontal"));
  std::string column;
  for (int y = 4; y <= 25; ++y) column += GetPixel(0, y) ? '#' : '.';
  EXPECT_EQ(column, "##.#....#.......##.#..");

  // A pattern without bits draws nothing.
  ClearDevice();
  SetLineStyle(UserBitLn, 0, NormWidth);
  Line(0, 0, 100, 50);
  EXPECT_EQ(CountColor(15), 0);
}

TEST_F(LineTest, PatternCountsPixelsAlongTheMajorAxisAndKeepsItsPhaseWhenClipped) {
  SetLineStyle(UserBitLn, 0x0F0F, NormWidth);
  Line(-5, 0, 40, 9);  // pixels 0..4 lie off screen: column x is pixel x + 5
  for (int x = 0; x <= 40; ++x) {
    const bool on = (0x0F0F >> ((x + 5) % 16)) & 1;
    int drawn = 0;
    for (int y = 0; y < 10; ++y) drawn += GetPixel(x, y) != 0;
    EXPECT_EQ(drawn, on ? 1 : 0) << "column " << x;
  }
}

struct StyleCase {
  int Style;
  const char* First16;
};

class LineStyleTest : public LineTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(LineStyleTest, PredefinedStylesRepeatEvery16Pixels) {
  SetLineStyle(GetParam().Style, 0xFFFF, NormWidth);
  Line(0, 0, 47, 0);
  std::string row;
  for (int x = 0; x < 48; ++x) row += GetPixel(x, 0) ? '#' : '.';
  const std::string p = GetParam().First16;
  EXPECT_EQ(row, p + p + p);
}

INSTANTIATE_TEST_SUITE_P(Styles, LineStyleTest,
                         ::testing::Values(StyleCase{SolidLn, "################"},
                                           StyleCase{DottedLn, "##..##..##..##.."},
                                           StyleCase{CenterLn, "######...####..."},
                                           StyleCase{DashedLn, "#####...#####..."},
                                           // The user pattern is only taken with UserBitLn.
                                           StyleCase{UserBitLn, "################"}),
                         testing::NamedBy([](const StyleCase& c) {
                           static const char* const names[] = {"SolidLn", "DottedLn", "CenterLn",
                                                               "DashedLn", "UserBitLn"};
                           return names[c.Style];
                         }));

TEST_F(LineTest, ThickLinesAreThreePixelsAcrossTheirDirection) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(1, 1, 6, 2);    // mostly horizontal: pixels above and below
  Line(10, 0, 11, 5);  // mostly vertical: pixels left and right
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      .###.....###.
      .######..###.
      .######..###.
      ....###...###
      ..........###
      ..........###
      .............
  )",
                               "thick"));
}

TEST_F(LineTest, ThickPatternedLinesRepeatThePatternOnAllThreeRows) {
  SetLineStyle(UserBitLn, 0x0033, ThickWidth);
  Line(0, 1, 9, 1);
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      ##..##....
      ##..##....
      ##..##....
  )",
                               "thick_pattern"));
}

TEST_F(LineTest, LineToDrawsFromThePenAndMovesIt) {
  MoveTo(2, 2);
  LineTo(5, 2);
  LineTo(5, 4);
  EXPECT_EQ(GetX(), 5);
  EXPECT_EQ(GetY(), 4);
  Line(0, 0, 1, 0);  // does not move the pen
  EXPECT_EQ(GetX(), 5);
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      ##....
      ......
      ..####
      .....#
      .....#
  )",
                               "line_to"));
}

// PolyLineTo is LineTo for each point in turn, pixel for pixel, pen included:
// random polylines of short steps (the dense curve's case it is quick for),
// long ones and ends far off the screen, in random viewports, every style.
TEST_F(LineTest, PolyLineToDrawsWhatALineToPerPointDraws) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> step(-2, 2), far(-100000, 100000), pick(0, 9);
  std::uniform_int_distribution<int> vx(0, 639), vy(0, 349);
  std::uniform_int_distribution<unsigned> pattern(0, 0xFFFF);
  const int kinds[] = {SolidLn, DottedLn, CenterLn, DashedLn, UserBitLn};
  std::vector<LinePoint> points;
  for (int i = 0; i < 400; ++i) {
    const int kind = kinds[i % 5];
    const int width = (i / 5) % 2 == 0 ? NormWidth : ThickWidth;
    const unsigned bits = pattern(rng);
    const Viewport v = RandomViewport(rng);
    const int l = v.L, t = v.T, r = v.R, b = v.B;
    const bool clip = i % 7 != 0;
    points.clear();
    int x = (r - l) / 2, y = (b - t) / 2;
    const int n = 1 + i % 300;
    for (int k = 0; k < n; ++k) {
      const int what = pick(rng);
      if (what == 0) {
        x = far(rng), y = far(rng);  // far off, and back with the next step
      } else if (what == 1) {
        x = vx(rng) - l, y = vy(rng) - t;  // a long step
      } else {
        x += step(rng), y += step(rng);
      }
      points.push_back({x, y});
    }
    const int startX = step(rng), startY = step(rng);
    SCOPED_TRACE(::testing::Message()
                 << "polyline " << i << ": style " << kind << " width " << width << " viewport ("
                 << l << ", " << t << ")-(" << r << ", " << b << ") clip " << clip);
    auto draw = [&](bool poly) {
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
      ClearViewPort();
      SetViewPort(l, t, r, b, clip);
      SetColor(1 + i % 15);
      SetLineStyle(kind, bits, width);
      MoveTo(startX, startY);
      if (poly) {
        PolyLineTo(points.data(), points.size());
      } else {
        for (const LinePoint& p : points) LineTo(p.X, p.Y);
      }
    };
    draw(false);
    const Framebuffer expected = ScreenCopy();
    const int penX = GetX(), penY = GetY();
    const Recording lineTo = CurrentRecording();
    draw(true);
    ASSERT_TRUE(FramebuffersEqual(ScreenCopy(), expected, "polyline_" + std::to_string(i)));
    ASSERT_EQ(GetX(), penX);
    ASSERT_EQ(GetY(), penY);
    // Recorded as the LineTo calls are (a polyline for the vector pictures),
    // and the record still replays to the screen.
    const Recording& poly = CurrentRecording();
    ASSERT_EQ(poly.Ops.size(), lineTo.Ops.size());
    ASSERT_EQ(poly.Points.size(), lineTo.Points.size());
    for (std::size_t k = 0; k < poly.Points.size(); ++k) {
      ASSERT_EQ(poly.Points[k].X, lineTo.Points[k].X);
      ASSERT_EQ(poly.Points[k].Y, lineTo.Points[k].Y);
    }
    ASSERT_TRUE(DrawRecording(poly) == Screen().Pixels);
  }
  // No points: nothing drawn, the pen stays.
  ClearDevice();
  MoveTo(7, 8);
  PolyLineTo(nullptr, 0);
  EXPECT_EQ(GetX(), 7);
  EXPECT_EQ(GetY(), 8);
  EXPECT_EQ(CountColor(0), (GetMaxX() + 1) * (GetMaxY() + 1));
}

// The pattern line's own rule, pixel by pixel as PutPixel draws it: the
// oracle for PatternPolyLine's stepping and clipping.
void ReferencePatternSegment(PatternPen& pen, int x, int y, std::uint16_t pattern, bool thick) {
  const std::int64_t dx = std::int64_t{x} - pen.X, dy = std::int64_t{y} - pen.Y;
  const std::int64_t ex = dx >= 0 ? dx + 1 : dx - 1, ey = dy >= 0 ? dy + 1 : dy - 1;
  const std::int64_t n = std::max(std::llabs(ex), std::llabs(ey));
  const bool flat = n > std::llabs(ey);
  for (std::int64_t i = 0; i < n; ++i) {
    const int px = static_cast<int>(ex * i / n + pen.X), py = static_cast<int>(ey * i / n + pen.Y);
    if (((pattern >> ((pen.Phase + i) & 15)) & 1) == 0) continue;
    PutPixel(px, py, GetColor());
    if (thick) {
      PutPixel(px - (flat ? 0 : 1), py - (flat ? 1 : 0), GetColor());
      PutPixel(px + (flat ? 0 : 1), py + (flat ? 1 : 0), GetColor());
    }
  }
  pen = {x, y, static_cast<int>((n - 1 + pen.Phase) % 16)};
}

// PatternPolyLine draws exactly the pixels of its rule, with the pattern
// running on across the corners: random polylines of short steps (a curve's),
// long ones and ends far off, in random viewports, from any phase.
TEST_F(LineTest, PatternPolyLineDrawsThePixelsOfItsRule) {
  std::mt19937 rng(16);
  std::uniform_int_distribution<int> step(-3, 3), far(-40000, 40000), pick(0, 39);
  std::uniform_int_distribution<int> vx(0, 639), vy(0, 349), bit(0, 15);
  std::uniform_int_distribution<unsigned> pattern(0, 0xFFFF);
  std::vector<LinePoint> points;
  for (int i = 0; i < 200; ++i) {
    const auto bits = static_cast<std::uint16_t>(i % 4 == 0 ? 0xFFFF : pattern(rng));
    const int width = i % 3 == 0 ? ThickWidth : NormWidth;
    const Viewport v = RandomViewport(rng);
    const int l = v.L, t = v.T, r = v.R, b = v.B;
    const bool clip = i % 7 != 0;
    points.clear();
    int x = (r - l) / 2, y = (b - t) / 2;
    for (int k = 0, n = 1 + i % 120; k < n; ++k) {
      const int what = pick(rng);
      if (what < 4 && i % 10 == 0) {
        x = far(rng), y = far(rng);  // far off, and back with the next step
      } else if (what < 4) {
        x = vx(rng) - l, y = vy(rng) - t;
      } else {
        x += step(rng), y += step(rng);
      }
      points.push_back({x, y});
    }
    const PatternPen start{step(rng), step(rng), bit(rng)};
    SCOPED_TRACE(::testing::Message()
                 << "polyline " << i << ": pattern " << bits << " width " << width << " viewport ("
                 << l << ", " << t << ")-(" << r << ", " << b << ") clip " << clip);
    const auto prepare = [&] {
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
      ClearViewPort();
      SetViewPort(l, t, r, b, clip);
      SetColor(1 + i % 15);
      SetLineStyle(DottedLn, 0, NormWidth);  // neither used nor changed
      MoveTo(5, 6);
    };
    prepare();
    PatternPen expectedPen = start;
    for (const LinePoint& p : points)
      ReferencePatternSegment(expectedPen, p.X, p.Y, bits, width == ThickWidth);
    const Framebuffer expected = ScreenCopy();
    prepare();
    PatternPen pen = start;
    PatternPolyLine(pen, points.data(), points.size(), bits, width);
    ASSERT_TRUE(FramebuffersEqual(ScreenCopy(), expected, "pattern_" + std::to_string(i)));
    ASSERT_EQ(pen.X, expectedPen.X);
    ASSERT_EQ(pen.Y, expectedPen.Y);
    ASSERT_EQ(pen.Phase, expectedPen.Phase);
    ASSERT_EQ(GetX(), 5);
    ASSERT_EQ(GetY(), 6);
    // Recorded as lines, which replay to the screen.
    for (const RecordedOp& op : CurrentRecording().Ops)
      ASSERT_TRUE(op.Kind == RecordKind::PatternLines || op.Kind == RecordKind::Bar);
    ASSERT_TRUE(DrawRecording(CurrentRecording()) == Screen().Pixels);
  }
}

class RectangleTest : public LineTest {};

TEST_F(RectangleTest, OutlineHasItsCornersOnTheGivenPixelsInAnyOrder) {
  const char* art = R"(
      ........
      .######.
      .#....#.
      .#....#.
      .######.
      ........
  )";
  const int corners[][4] = {{1, 1, 6, 4}, {6, 4, 1, 1}, {1, 4, 6, 1}, {6, 1, 1, 4}};
  for (const auto& c : corners) {
    ClearDevice();
    Rectangle(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(
        ScreenMatchesArt(0, 0, art, "rectangle_" + std::to_string(c[0]) + std::to_string(c[1])));
  }
  // Nothing inside is painted: Rectangle is an outline only.
  EXPECT_EQ(CountColor(15), 16);
}

TEST_F(RectangleTest, ThickOutlineHasSquareCorners) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  Rectangle(2, 2, 9, 7);
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      ............
      .##########.
      .##########.
      .##########.
      .###....###.
      .###....###.
      .##########.
      .##########.
      .##########.
      ............
  )",
                               "thick_rectangle"));
}

TEST_F(RectangleTest, DegenerateRectanglesAreLinesOrAPoint) {
  Rectangle(3, 1, 3, 1);
  Rectangle(0, 3, 5, 3);
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      ......
      ...#..
      ......
      ######
  )",
                               "degenerate_rectangles"));
}

TEST_F(LineTest, PixelsAreViewportRelativeClippedAndReadAsZeroOffTheScreen) {
  SetViewPort(10, 20, 19, 29, ClipOn);
  PutPixel(0, 0, 4);
  PutPixel(9, 9, 5);
  PutPixel(10, 0, 6);  // right of the viewport: clipped
  PutPixel(-1, 0, 6);
  EXPECT_EQ(Screen().Pixels[20 * 640 + 10], 4);
  EXPECT_EQ(GetPixel(9, 9), 5);
  EXPECT_EQ(CountColor(6), 0);
  EXPECT_EQ(GetPixel(-10, -20), 0);
  EXPECT_EQ(GetPixel(-11, 0), 0);  // off the screen's left edge
  EXPECT_EQ(GetPixel(INT_MAX, INT_MIN), 0);
  // GetPixel reads outside the viewport too, as long as it is on the screen.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  PutPixel(5, 5, 9);
  SetViewPort(10, 20, 19, 29, ClipOn);
  EXPECT_EQ(GetPixel(-5, -15), 9);
  // Colours are taken modulo the adapter's colour count.
  PutPixel(1, 1, 16 + 3);
  EXPECT_EQ(GetPixel(1, 1), 3);
}

TEST_F(LineTest, GetPixelOnePastTheLastColumnOrRowIsOffTheScreen) {
  // In memory, one past the end of a row is the next row's first pixel, and
  // one below the last row is past the framebuffer.
  for (int y = 0; y <= GetMaxY(); ++y) PutPixel(0, y, 1 + y % 15);
  for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, GetMaxY(), 9);
  for (int y : {0, 100, GetMaxY() - 1}) EXPECT_EQ(GetPixel(GetMaxX() + 1, y), 0) << "row " << y;
  for (int x : {0, 320, GetMaxX()}) EXPECT_EQ(GetPixel(x, GetMaxY() + 1), 0) << "column " << x;
  EXPECT_EQ(GetPixel(GetMaxX() + 1, GetMaxY() + 1), 0);
  // The same through a viewport that ends at the screen's corner.
  SetViewPort(600, 300, GetMaxX(), GetMaxY(), ClipOn);
  EXPECT_EQ(GetPixel(40, 0), 0);
  EXPECT_EQ(GetPixel(0, 50), 0);
  EXPECT_EQ(GetPixel(39, 49), 9);
}

TEST_F(LineTest, SetViewPortMovesThePenToTheNewViewportsOrigin) {
  MoveTo(7, 8);
  SetViewPort(100, 50, 199, 99, ClipOn);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  LineTo(3, 0);  // from the viewport's corner
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  EXPECT_TRUE(ScreenMatchesArt(99, 49, R"(
      ......
      .####.
      ......
  )",
                               "pen_at_viewport_origin"));
  EXPECT_EQ(CountColor(15), 4);
}

}  // namespace
}  // namespace lumaplot
