// Circles and pie slices: shape, aspect ratio, outline and filled sector.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "support/case_names.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::OpenTestScreen;
using testing::ScreenMatchesArt;

constexpr double Pi = 3.14159265358979323846;

// Counts over the whole framebuffer, whatever viewport is set.
int CountColor(int color) {
  int n = 0;
  for (std::uint8_t p : Screen().Pixels) n += p == color;
  return n;
}

// The vertical radius in pixels that goes with a horizontal radius r, rounded to the nearest. On
// the EGA, r = 60 gives 60 * 7292 / 10000 = 43.75, so 44. It asks the open screen for its ratio,
// so a screen must be open. Working in double keeps r * xasp from overflowing.
int YRadius(int r) {
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  return static_cast<int>(std::lround(static_cast<double>(r) * xasp / yasp));
}

// Pixels of colour 0 reachable from (x, y) through 4-neighbours.
int FloodZeros(int x, int y) {
  // A list of pixels still to visit replaces recursion, which could go hundreds of thousands of
  // calls deep on a full screen. The result is 0 when the start is off the screen or already
  // painted. As diagonal steps are not taken, an outline whose pixels touch only at their corners
  // still counts as closed.
  const Framebuffer& fb = Screen();
  std::vector<char> seen(fb.Pixels.size(), 0);
  std::vector<std::pair<int, int>> todo{{x, y}};
  int n = 0;
  while (!todo.empty()) {
    // The pair is copied, since pop_back() destroys the element.
    auto [px, py] = todo.back();
    todo.pop_back();
    if (px < 0 || py < 0 || px >= fb.Width || py >= fb.Height) continue;
    const std::size_t i = static_cast<std::size_t>(py) * fb.Width + px;
    // A pixel can be on the list several times, put there by different neighbours. It is marked
    // when taken off, so it is counted once.
    if (seen[i] || fb.Pixels[i] != 0) continue;
    seen[i] = 1;
    ++n;
    todo.insert(todo.end(), {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}});
  }
  return n;
}

struct Extent {
  // Starting from the opposite extremes lets the first pixel set all four sides. If the colour is
  // absent they stay that way, with Left above Right, and taking min or max with another extent
  // then gives that other extent.
  int Left = INT_MAX, Right = INT_MIN, Top = INT_MAX, Bottom = INT_MIN;
};

// The smallest rectangle holding all pixels of the colour, in screen coordinates with all edges
// included.
Extent ExtentOf(int color) {
  Extent e;
  const Framebuffer& fb = Screen();
  for (int y = 0; y < fb.Height; ++y) {
    for (int x = 0; x < fb.Width; ++x) {
      if (fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x] != color) continue;
      e.Left = std::min(e.Left, x);
      e.Right = std::max(e.Right, x);
      e.Top = std::min(e.Top, y);
      e.Bottom = std::max(e.Bottom, y);
    }
  }
  return e;
}

struct AdapterCase {
  const char* Adapter;
  // For 640 x 350 this is (4 / 640) / (3 / 350) = 0.7292, hence 7292.
  int XAsp;  // for yasp = 10000: a pixel's width / height on a 4:3 monitor
};

class CircleAspectTest : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(CircleAspectTest, YRadiusFollowsTheAspectRatio) {
  OpenTestScreen(GetParam().Adapter);
  int xasp = 0, yasp = 0;
  GetAspectRatio(xasp, yasp);
  EXPECT_EQ(yasp, 10000);
  EXPECT_EQ(xasp, GetParam().XAsp);
  // The centre and radius are chosen to fit every adapter: the tallest circle, on the VGA, reaches
  // from y 40 to 160, still inside the CGA's 200 rows. Nothing is clipped, so the extents are the
  // true radii.
  const int cx = 300, cy = 100, r = 60;
  Circle(cx, cy, r);
  // No colour has been set, so the circle is expected in the highest colour, which is not 15 on a
  // two-colour adapter.
  const Extent e = ExtentOf(GetMaxColor());
  EXPECT_EQ(e.Left, cx - r);
  EXPECT_EQ(e.Right, cx + r);
  EXPECT_EQ(e.Top, cy - YRadius(r));
  EXPECT_EQ(e.Bottom, cy + YRadius(r));
}

INSTANTIATE_TEST_SUITE_P(Adapters, CircleAspectTest,
                         ::testing::Values(AdapterCase{"ega", 7292}, AdapterCase{"vga", 10000},
                                           AdapterCase{"cga", 4167}, AdapterCase{"hercules", 6444}),
                         testing::NamedBy([](const auto& c) { return c.Adapter; }));

// Each test gets a newly opened EGA screen of 640 x 350, so the colour, line style and viewport
// start from their defaults.
class CircleTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenTestScreen("ega"); }
};

TEST_F(CircleTest, OutlineIsSymmetricClosedAndHollow) {
  for (int r : {1, 2, 5, 17, 40, 150}) {
    ClearDevice();
    const int cx = 320, cy = 175;
    Circle(cx, cy, r);
    const Framebuffer& fb = Screen();
    for (int y = 0; y < fb.Height; ++y) {
      for (int x = 0; x < fb.Width; ++x) {
        if (!GetPixel(x, y)) continue;
        // Each painted pixel is also the mirror image of another painted one, so these checks show
        // as well that the whole outline has colour 15.
        ASSERT_EQ(GetPixel(2 * cx - x, y), 15) << "r " << r << " mirror of " << x << "," << y;
        ASSERT_EQ(GetPixel(x, 2 * cy - y), 15) << "r " << r << " mirror of " << x << "," << y;
      }
    }
    EXPECT_EQ(GetPixel(cx + r, cy), 15);
    EXPECT_EQ(GetPixel(cx, cy - YRadius(r)), 15);
    // Radii 1 and 2 both have a vertical radius of 1, which leaves too little inside to test.
    if (r >= 5) {
      // Closed: the inside cannot be reached from the corner, and it is not painted.
      const int inside = FloodZeros(cx, cy);
      EXPECT_GT(inside, 0) << r;
      // The sum is exact only if the outline separates two regions. A gap would let both fills
      // cover the same pixels and count them twice; a stray pocket of zeros would be counted by
      // neither.
      EXPECT_EQ(inside + FloodZeros(0, 0) + CountColor(15), 640 * 350) << r;
    }
  }
}

TEST_F(CircleTest, SmallCircleShape) {
  // 4 * 0.7292 = 2.92 rounds to 3, so the circle covers 9 columns and 7 rows and touches the top
  // and left edges of the screen.
  Circle(4, 3, 4);  // y radius 3 on the EGA
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      ..#####..
      .#.....#.
      #.......#
      #.......#
      #.......#
      .#.....#.
      ..#####..
  )",
                               "circle_r4"));
}

TEST_F(CircleTest, RadiusZeroIsTheCentrePixel) {
  // The circle marker of size 0 is this one pixel.
  Circle(3, 2, 0);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Circle(8, 2, 0);  // thick: the pixels around it too
  EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
      ...........
      .......###.
      ...#...###.
      .......###.
      ...........
  )",
                               "circle_r0"));
}

TEST_F(CircleTest, ThickOutlineIsThreePixelsWide) {
  SetLineStyle(SolidLn, 0, ThickWidth);
  const int cx = 200, cy = 150, r = 50;
  Circle(cx, cy, r);
  std::string row;
  // Seven pixels across the nominal radius, x 247 to 253: the line must cover 249 to 251, one
  // pixel to each side of it.
  for (int x = cx + r - 3; x <= cx + r + 3; ++x) row += GetPixel(x, cy) ? '#' : '.';
  EXPECT_EQ(row, "..###..");
  std::string column;
  const int ry = YRadius(r);
  // The same at the top of the circle, where the vertical radius is 36 and the line covers y 113
  // to 115.
  for (int y = cy - ry - 3; y <= cy - ry + 3; ++y) column += GetPixel(cx, y) ? '#' : '.';
  EXPECT_EQ(column, "..###..");
  EXPECT_EQ(FloodZeros(cx, cy) + FloodZeros(0, 0) + CountColor(15), 640 * 350);
}

TEST_F(CircleTest, HugeRadiiAndFarCentresDrawOnlyTheVisibleArc) {
  // Centre far left: the arc crosses the screen as a nearly vertical curve near x = 300.
  Circle(-1000000, 175, 1000300);
  // The rightmost point is -1000000 + 1000300 = 300. Over the 350 rows the arc bends by far less
  // than a pixel; the range allows one pixel for rounding. The radius squared is about 10^12,
  // beyond 32 bits.
  const Extent e = ExtentOf(15);
  EXPECT_GE(e.Left, 299);
  EXPECT_LE(e.Right, 301);
  EXPECT_EQ(e.Top, 0);
  EXPECT_EQ(e.Bottom, GetMaxY());
  ClearDevice();
  // None of these three may paint anything. The first surrounds the screen, the second reaches
  // only x = INT_MIN + INT_MAX = -1, and a negative radius draws no circle. For the first, cx + r
  // does not fit in an int.
  Circle(320, 175, INT_MAX);
  Circle(INT_MIN, INT_MAX, INT_MAX);
  Circle(0, 0, -5);
  EXPECT_EQ(CountColor(15), 0);
  // No fill style has been set, so this also relies on the default one being solid in colour 15.
  PieSlice(320, 175, 0, 360, INT_MAX);  // the whole screen lies inside
  EXPECT_EQ(CountColor(15), 640 * 350);
}

class PieSliceTest : public CircleTest {
 protected:
  static constexpr int Cx = 320, Cy = 175, R = 80;

  // The pixel at angle a (degrees) and a fraction f of the radius.
  int At(double a, double f) {
    // Angles run anticlockwise while y grows downwards, hence the minus for the row. At(45, 0.5)
    // reads (320 + 28, 175 - 21). GetPixel() counts from the viewport's corner, so this works only
    // with the full-screen viewport.
    const double t = a * Pi / 180;
    return GetPixel(Cx + static_cast<int>(std::lround(f * R * std::cos(t))),
                    Cy - static_cast<int>(std::lround(f * YRadius(R) * std::sin(t))));
  }
};

TEST_F(PieSliceTest, FillsTheSectorAndOutlinesRadiiAndArcInTheCurrentColour) {
  SetColor(15);
  SetFillStyle(SolidFill, 4);
  PieSlice(Cx, Cy, 0, 90, R);
  EXPECT_EQ(At(45, 0.5), 4);
  EXPECT_EQ(At(10, 0.8), 4);
  EXPECT_EQ(At(80, 0.8), 4);
  // The middles of the other three quadrants, and 100 and 350 degrees just past the two radii,
  // must stay unpainted.
  for (double a : {100.0, 180.0, 270.0, 350.0}) EXPECT_EQ(At(a, 0.5), 0) << a;
  // Outline: both radii, the arc's ends and middle.
  for (double f : {0.0, 0.3, 0.7, 1.0}) {
    EXPECT_EQ(At(0, f), 15) << f;
    EXPECT_EQ(At(90, f), 15) << f;
  }
  EXPECT_EQ(At(45, 1.0), 15);
  EXPECT_EQ(At(45, 1.1), 0);
  // The sector is closed by its outline.
  EXPECT_EQ(FloodZeros(0, 0) + CountColor(4) + CountColor(15), 640 * 350);
}

struct AngleCase {
  int Start, End;
  // Angles on a drawn radius do not belong here: those pixels have the outline's colour, not the
  // fill's.
  std::vector<double> FilledAt;  // angles whose pixel at half the radius is filled
  std::vector<double> EmptyAt;
};

// PieSliceTest is already derived from Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class PieAngleTest : public PieSliceTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(PieAngleTest, AnglesRunAnticlockwiseFromStartToEndModulo360) {
  SetFillStyle(SolidFill, 4);
  PieSlice(Cx, Cy, GetParam().Start, GetParam().End, R);
  for (double a : GetParam().FilledAt) EXPECT_EQ(At(a, 0.5), 4) << "angle " << a;
  for (double a : GetParam().EmptyAt) EXPECT_EQ(At(a, 0.5), 0) << "angle " << a;
}

// 360 to 450 and -360 to -270 are both the quadrant 0 to 90. An end below the start goes on
// through 360, so 90 to 0 fills three quadrants. A span of 360 is the full disc, not an empty one
// like 30 to 30, and has no radius drawn at 0 degrees, where the fill colour is expected.
INSTANTIATE_TEST_SUITE_P(Angles, PieAngleTest,
                         ::testing::Values(AngleCase{0, 90, {45}, {135, 225, 315}},
                                           AngleCase{360, 450, {45}, {135, 225, 315}},
                                           AngleCase{-360, -270, {45}, {135, 225, 315}},
                                           AngleCase{
                                               90, 0, {135, 225, 315}, {45}},  // the long way round
                                           AngleCase{350, 10, {0, 5, 355}, {45, 180, 315}},
                                           AngleCase{10, 350, {45, 180, 315}, {0, 5, 355}},
                                           AngleCase{0, 360, {0, 90, 180, 270, 45}, {}},
                                           AngleCase{45, 405, {0, 90, 180, 270}, {}},
                                           AngleCase{100, 260, {180, 120, 240}, {0, 90, 270, 45}},
                                           AngleCase{200, 340, {270, 210, 330}, {0, 90, 180}},
                                           AngleCase{30, 30, {}, {0, 90, 180, 270}}),
                         testing::NamedBy([](const AngleCase& c) {
                           // Test names may hold only letters, digits and underscores, so a minus
                           // sign is spelled out.
                           const auto degrees = [](int a) {
                             return (a < 0 ? "minus" : "") + std::to_string(a < 0 ? -a : a);
                           };
                           return "From" + degrees(c.Start) + "To" + degrees(c.End);
                         }));

TEST_F(PieSliceTest, SectorUsesTheFillPatternWithBackgroundZeroBits) {
  SetBkColor(1);
  SetFillStyle(LineFill, 6);
  PieSlice(Cx, Cy, 180, 360, R);  // lower half
  // LineFill: rows y % 4 of 0 and 1 are fill colour, 2 and 3 background.
  for (int y = Cy + 5; y < Cy + 15; ++y) EXPECT_EQ(GetPixel(Cx + 10, y), (y % 4) < 2 ? 6 : 1) << y;
  // Above the centre, outside the sector, the pixel stays 0: the background colour goes only into
  // the gaps of the pattern.
  EXPECT_EQ(GetPixel(Cx + 10, Cy - 10), 0);
}

TEST_F(PieSliceTest, IsClippedToTheViewport) {
  // The viewport is 40 x 50 pixels, while the full disc would span x 240 to 400 and y 117 to 233,
  // so it is cut on all four sides.
  SetViewPort(300, 150, 339, 199, ClipOn);
  SetFillStyle(SolidFill, 4);
  PieSlice(20, 25, 0, 270, R);  // centre at screen (320, 175)
  // ExtentOf() reads screen coordinates, whereas PieSlice() and GetPixel() count from the
  // viewport's corner; the limits below are therefore the viewport's own edges.
  const Extent e4 = ExtentOf(4), e15 = ExtentOf(15);
  EXPECT_GE(std::min(e4.Left, e15.Left), 300);
  EXPECT_LE(std::max(e4.Right, e15.Right), 339);
  EXPECT_GE(std::min(e4.Top, e15.Top), 150);
  EXPECT_LE(std::max(e4.Bottom, e15.Bottom), 199);
  // Shows that something was painted at all; the limits above would hold for an empty screen too.
  EXPECT_EQ(GetPixel(10, 10), 4);  // screen (310, 160): up and left of the centre
  EXPECT_EQ(GetPixel(30, 35), 0);  // screen (330, 185): angle 315, outside the sector
}

}  // namespace
}  // namespace lumaplot
