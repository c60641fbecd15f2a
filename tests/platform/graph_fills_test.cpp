// Bars, the twelve fill patterns and clearing.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "support/case_names.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::FramebuffersEqual;
using testing::OpenTestScreen;
using testing::ScreenArt;
using testing::ScreenCopy;
using testing::ScreenMatchesArt;

// Paints filled bars on an emulated 640 x 350 screen and checks the resulting pixels by colour
// counts, single reads or text art. SetUp opens the screen before each test; after that the fill
// style, background colour, viewport and pen are shared state which later calls in the same test
// inherit. The parameterised suite pins each pattern's 8 x 8 mask, while the other tests cover
// corner order, alignment, clipping and clearing. The expected counts rely on a newly opened
// screen holding colour 0 and on a default fill of solid 15.
class FillTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenTestScreen("ega"); }
};

// Counts over the whole framebuffer whatever the viewport is, so pixels spilled outside a viewport
// change the total too.
int CountColor(int color) {
  int n = 0;
  for (std::uint8_t p : Screen().Pixels) n += p == color;
  return n;
}

TEST_F(FillTest, BarFillsItsCornersInclusiveWithoutOutlineInAnyOrder) {
  SetColor(4);  // the outline colour: Bar must not use it
  const int corners[][4] = {{2, 1, 5, 3}, {5, 3, 2, 1}, {2, 3, 5, 1}, {5, 1, 2, 3}};
  for (const auto& c : corners) {
    // Without this, a later corner order could pass on the pixels left by an earlier one.
    ClearDevice();
    Bar(c[0], c[1], c[2], c[3]);
    EXPECT_TRUE(ScreenMatchesArt(0, 0, R"(
        .......
        ..####.
        ..####.
        ..####.
        .......
    )",
                                 "bar"));
  }
  EXPECT_EQ(CountColor(4), 0);
  ClearDevice();
  // Both corners are inclusive, so equal corners still cover 3 - 3 + 1 = 1 pixel each way.
  Bar(3, 3, 3, 3);
  EXPECT_EQ(CountColor(15), 1);
  EXPECT_EQ(GetPixel(3, 3), 15);
}

struct PatternCase {
  int Pattern;
  const char* Art;  // one 8 x 8 period at the screen origin: '#' fill colour, '1' background
};

class FillPatternTest : public FillTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(FillPatternTest, MaskRepeatsEveryEightPixelsBothWays) {
  // A background other than 0 tells a painted zero bit from a pixel that was never touched.
  SetBkColor(1);
  SetFillStyle(GetParam().Pattern, 14);
  // 24 x 16 pixels hold three periods across and two down, which gives the six blocks compared
  // below.
  Bar(0, 0, 23, 15);
  const std::string name = "pattern_" + std::to_string(GetParam().Pattern);
  for (int px : {0, 8, 16}) {
    for (int py : {0, 8})
      EXPECT_TRUE(ScreenMatchesArt(px, py, GetParam().Art, name, 14)) << px << "," << py;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FillPatternTest,
    ::testing::Values(
        PatternCase{
            EmptyFill,
            "11111111\n11111111\n11111111\n11111111\n11111111\n11111111\n11111111\n11111111"},
        PatternCase{
            SolidFill,
            "########\n########\n########\n########\n########\n########\n########\n########"},
        PatternCase{
            LineFill,
            "########\n########\n11111111\n11111111\n########\n########\n11111111\n11111111"},
        PatternCase{
            LtSlashFill,
            "1111111#\n111111#1\n11111#11\n1111#111\n111#1111\n11#11111\n1#111111\n#1111111"},
        PatternCase{
            SlashFill,
            "11111###\n1111###1\n111###11\n11###111\n1###1111\n###11111\n##11111#\n#11111##"},
        PatternCase{
            BkSlashFill,
            "###11111\n1###1111\n11###111\n111###11\n1111###1\n11111###\n#11111##\n##11111#"},
        PatternCase{
            LtBkSlashFill,
            "#1111111\n1#111111\n11#11111\n111#1111\n1111#111\n11111#11\n111111#1\n1111111#"},
        PatternCase{
            HatchFill,
            "########\n#1111111\n#1111111\n#1111111\n#1111111\n#1111111\n#1111111\n#1111111"},
        PatternCase{
            XHatchFill,
            "##1111##\n1##11##1\n11####11\n111##111\n11####11\n1##11##1\n##1111##\n#111111#"},
        PatternCase{
            InterleaveFill,
            "####1111\n11111111\n1111####\n11111111\n####1111\n11111111\n1111####\n11111111"},
        PatternCase{
            WideDotFill,
            "#1111111\n11111111\n11111111\n11111111\n1111#111\n11111111\n11111111\n11111111"},
        PatternCase{
            CloseDotFill,
            "#111#111\n11111111\n11#111#1\n11111111\n#111#111\n11111111\n11#111#1\n11111111"}),
    testing::NamedBy([](const PatternCase& c) { return "Pattern" + std::to_string(c.Pattern); }));

TEST_F(FillTest, TheTwelvePatternsAreDistinct) {
  std::set<std::string> seen;
  // The loop needs the fill constants to be consecutive. No clearing is needed between passes,
  // because a bar also paints its zero bits and so replaces the previous pattern completely.
  for (int p = EmptyFill; p <= CloseDotFill; ++p) {
    SetFillStyle(p, 15);
    Bar(0, 0, 7, 7);
    seen.insert(ScreenArt(0, 0, 8, 8));
  }
  // The set drops duplicates: two patterns with the same art would leave 11 entries.
  EXPECT_EQ(seen.size(), 12u);
}

TEST_F(FillTest, PatternsAreAlignedToTheScreenSoNeighbouringBarsTile) {
  SetFillStyle(XHatchFill, 3);
  // Neither 5 nor 3 is a multiple of 8, so a pattern anchored to the bar's own corner would come
  // out shifted.
  Bar(5, 3, 60, 40);
  const Framebuffer one = ScreenCopy();
  ClearDevice();
  SetFillStyle(XHatchFill, 3);
  // The three bars cover the same rectangle without gap or overlap. The inner edges at x = 21 and
  // y = 18 also fall inside a period (21 % 8 = 5, 18 % 8 = 2), so a restarted pattern would show
  // at the seams.
  Bar(5, 3, 20, 40);
  Bar(21, 3, 60, 17);
  Bar(21, 18, 60, 40);
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), one, "tiled_bars"));
  // A bar in a viewport at an odd offset keeps the screen's alignment.
  ClearDevice();
  SetFillStyle(XHatchFill, 3);
  SetViewPort(5, 3, 60, 40, ClipOn);
  // The viewport is 60 - 5 + 1 = 56 wide and 38 high, so this fills it exactly.
  Bar(0, 0, 55, 37);
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), one, "viewport_bar"));
}

TEST_F(FillTest, ZeroBitsArePaintedInTheBackgroundColourAndEmptyFillIsAllBackground) {
  SetFillStyle(SolidFill, 9);
  // This block of a third colour lies under both later bars; a zero bit left unpainted would still
  // show 9.
  Bar(0, 0, 31, 31);
  SetBkColor(2);
  SetFillStyle(WideDotFill, 12);
  Bar(0, 0, 15, 15);
  EXPECT_EQ(CountColor(12), 8);  // two dots in each 8 x 8 period
  EXPECT_EQ(CountColor(2), 16 * 16 - 8);
  SetFillStyle(EmptyFill, 12);
  Bar(16, 0, 31, 15);
  EXPECT_EQ(CountColor(12), 8);
  // Both bars cover 512 pixels, of which the 8 dots keep colour 12, leaving 504.
  EXPECT_EQ(CountColor(2), 2 * 16 * 16 - 8);
  EXPECT_EQ(CountColor(9), 32 * 32 - 2 * 16 * 16);
}

TEST_F(FillTest, BarIsClippedToTheViewportForAnyCoordinates) {
  SetViewPort(100, 50, 199, 149, ClipOn);
  // Adding the viewport offset to INT_MAX does not fit an int, so this also exercises clipping at
  // the limits of the coordinate type.
  Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(CountColor(15), 100 * 100);
  EXPECT_EQ(GetPixel(0, 0), 15);
  // Reads screen (99, 50), just left of the viewport: GetPixel takes relative coordinates but is
  // not limited to the viewport.
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_EQ(GetPixel(100, 99), 0);
  // Removes the first bar, whose pixels at x 100 to 149 would otherwise fail the scan below.
  ClearViewPort();
  SetFillStyle(CloseDotFill, 15);
  Bar(50, 50, INT_MAX, INT_MAX);
  Bar(INT_MIN, 0, -1, 10);  // left of the viewport: nothing
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      // Indexes the buffer directly, in screen coordinates, so the viewport still in force plays
      // no part. Relative (50, 50) is screen (150, 100).
      if (Screen().Pixels[y * 640 + x] != 0) {
        ASSERT_TRUE(x >= 150 && x <= 199 && y >= 100 && y <= 149) << x << "," << y;
      }
    }
  }
}

TEST_F(FillTest, ClearViewPortFillsOnlyTheViewportWithTheBackgroundAndHomesThePen) {
  SetFillStyle(SolidFill, 7);
  Bar(0, 0, GetMaxX(), GetMaxY());
  SetBkColor(3);
  SetViewPort(10, 20, 29, 24, ClipOff);  // cleared even with clipping off
  // Must follow SetViewPort, which itself homes the pen; otherwise the zeros checked below would
  // prove nothing about ClearViewPort.
  MoveTo(7, 8);
  ClearViewPort();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(CountColor(3), 20 * 5);
  EXPECT_EQ(GetPixel(0, 0), 3);
  EXPECT_EQ(GetPixel(19, 4), 3);
  // Screen (30, 24), the first column right of the cleared 20 x 5 block.
  EXPECT_EQ(GetPixel(20, 4), 7);
  EXPECT_EQ(GetPixel(-1, 0), 7);

  ClearDevice();  // the whole screen, and the viewport back to it
  EXPECT_EQ(CountColor(3), 640 * 350);
  // Lands on screen pixel 0 only if the viewport was reset; with the old one it would hit (10,
  // 20). The solid fill of 7 has outlived the clear.
  Bar(0, 0, 0, 0);
  EXPECT_EQ(Screen().Pixels[0], 7);
}

}  // namespace
}  // namespace lumaplot
