/*
 * Checks polylines drawn with a 16-bit dash pattern. PatternLineStart sets pattern and width, the
 * caller then puts the starting point into the shared PatternLine state, and each PatternLineTo
 * draws to a new point and leaves the pen there. The position within the pattern is kept in the
 * same state, so dashes run on from one segment to the next. Polyline wraps this order of calls,
 * and the tests examine the pixels and the state left behind.
 */
#include "lumaplot/plot/pattern_line.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "plot_test_support.h"

namespace lumaplot {
namespace {

using testing::AsciiRegion;
using testing::Picture;

class PatternLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphMode();
    ClearDevice();
    SetColor(15);
  }

  // A polyline from the first point through the others, in viewport coordinates.
  static void Polyline(std::uint16_t pattern, int width, std::vector<std::pair<int, int>> points) {
    // Each polyline has to begin at bit 0 again, whatever phase the one before it left. At least
    // one point is required, as the first is read unconditionally.
    PatternLineStart(pattern, Byte(width));
    PatternLine.PenX = points[0].first;
    PatternLine.PenY = points[0].second;
    for (std::size_t i = 1; i < points.size(); ++i)
      PatternLineTo(points[i].first, points[i].second);
  }
};

TEST_F(PatternLineTest, PatternRunsOnAcrossTheCornerPixel) {
  // Style 2 (3333h): bits 0, 1, 2 on the first segment, 2, 3, 4 on the second.
  SetViewPort(10, 10, 100, 100, ClipOn);
  Polyline(0x3333, 1, {{0, 0}, {2, 0}, {4, 0}});
  EXPECT_EQ(AsciiRegion(10, 9, 15, 11), Picture({"......",  //
                                                 "##..#.",  //
                                                 "......"}));
  EXPECT_EQ(PatternLine.PenX, 4);
  EXPECT_EQ(PatternLine.PenY, 0);
  // The phase stays on the bit of the last pixel instead of moving past it, because the next
  // segment draws that pixel again.
  EXPECT_EQ(PatternLine.PatternPhase, 4);
}

// The line covers 66 pixels, so the 16 bits repeat several times, and the piece from 9 to 10 tests
// the shortest step.
TEST_F(PatternLineTest, CollinearPiecesDrawTheSameAsOneSegment) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 20; ++trial) {
    const auto pattern = std::uint16_t(rng());
    ClearDevice();
    Polyline(pattern, 1, {{5, 20}, {9, 20}, {10, 20}, {31, 20}, {70, 20}});
    const std::string pieces = AsciiRegion(0, 19, 80, 21);
    const int phase = PatternLine.PatternPhase;
    ClearDevice();
    Polyline(pattern, 1, {{5, 20}, {70, 20}});
    EXPECT_EQ(AsciiRegion(0, 19, 80, 21), pieces) << "pattern " << pattern;
    EXPECT_EQ(PatternLine.PatternPhase, phase);
  }
}

TEST_F(PatternLineTest, SegmentsStepAlongTheLongerSideTruncating) {
  // Row offsets are i * 3 / 5 without the remainder: 0, 0.6, 1.2, 1.8 and 2.4 become 0 0 1 1 2.
  Polyline(0xFFFF, 1, {{2, 2}, {6, 4}});                  // DX' 5, DY' 3: rows 0 0 1 1 2
  EXPECT_EQ(AsciiRegion(1, 1, 7, 5), Picture({".......",  //
                                              ".##....",  //
                                              "...##..",  //
                                              ".....#.",  //
                                              "......."}));
  ClearDevice();
  // The offsets now count up from y 4, so the pixels differ from those of the forward line.
  Polyline(0xFFFF, 1, {{6, 4}, {2, 2}});                  // the way back truncates toward zero
  EXPECT_EQ(AsciiRegion(1, 1, 7, 5), Picture({".......",  //
                                              ".#.....",  //
                                              "..##...",  //
                                              "....##.",  //
                                              "......."}));
}

// A flat line gains a pixel above and below, a steep one a pixel left and right. At exactly 45
// degrees the line is thickened sideways, like a steep one.
TEST_F(PatternLineTest, WidthThreeThickensAcrossTheDirection) {
  struct Case {
    const char* Name;
    std::pair<int, int> From, To;
    std::string Expected;
  };
  const Case cases[] = {
      {"flat",
       {2, 3},
       {6, 3},
       Picture({"........", "........", "..#####.", "..#####.", "..#####.", "........"})},
      {"steep",
       {3, 1},
       {3, 4},
       Picture({"........", "..###...", "..###...", "..###...", "..###...", "........"})},
      {"diagonal",
       {2, 1},
       {5, 4},
       Picture({"........", ".###....", "..###...", "...###..", "....###.", "........"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearDevice();
    Polyline(0xFFFF, 3, {c.From, c.To});
    EXPECT_EQ(AsciiRegion(0, 0, 7, 5), c.Expected);
  }
}

// Width 3 is the one value tried that thickens; 2 and 4 are not rounded to it.
TEST_F(PatternLineTest, OtherWidthsDrawOnePixelWide) {
  for (int width : {0, 1, 2, 4}) {
    SCOPED_TRACE(width);
    ClearDevice();
    Polyline(0xFFFF, width, {{2, 3}, {6, 3}});
    EXPECT_EQ(AsciiRegion(0, 2, 7, 4), Picture({"........", "..#####.", "........"}));
  }
}

// One bit decides all three pixels across the line, so gaps go through its full width.
TEST_F(PatternLineTest, ClearBitsLeaveGapsInThickLinesToo) {
  Polyline(0x0005, 3, {{0, 1}, {4, 1}});  // bits 0 and 2
  EXPECT_EQ(AsciiRegion(0, 0, 5, 2), Picture({"#.#...", "#.#...", "#.#..."}));
}

TEST_F(PatternLineTest, FarEndPointsAreClippedNotOverrun) {
  SetViewPort(100, 100, 200, 150, ClipOn);
  // The ends are the extremes of a signed 16-bit integer, so a side measures up to 65535, more
  // than such an integer can hold.
  Polyline(0xFFFF, 3, {{-32768, -32768}, {32767, 32767}, {-32768, 32767}, {50, 25}});
  // The pen ends at the point asked for, even after segments that left the viewport.
  EXPECT_EQ(PatternLine.PenX, 50);
  EXPECT_EQ(PatternLine.PenY, 25);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  // Nothing outside the viewport.
  EXPECT_EQ(testing::CountSet(0, 0, GetMaxX(), 98), 0);
  EXPECT_EQ(testing::CountSet(0, 152, GetMaxX(), GetMaxY()), 0);
  EXPECT_GT(testing::CountSet(100, 100, 200, 150), 0);
}

}  // namespace
}  // namespace lumaplot
