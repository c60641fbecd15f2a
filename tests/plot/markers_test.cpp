/*
 * Compares what DrawMarker puts on the screen with expected pixels, for line shapes, character
 * markers and kinds that draw nothing. SetUp clears the screen and fixes colour and line style, so
 * every set pixel comes from the test itself. Small regions are compared as text pictures, larger
 * ones by single pixels or counts. Character markers have no stored picture: the same character is
 * written with OutTextXY at the expected place, and both regions have to match.
 */
#include "lumaplot/plot/markers.h"

#include <gtest/gtest.h>

#include <string>

#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "plot_test_support.h"

namespace lumaplot {
namespace {

using testing::AsciiRegion;
using testing::CountSet;
using testing::Picture;

class MarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitGraphMode();
    ClearDevice();
    SetColor(15);
    SetLineStyle(SolidLn, 0, NormWidth);
    // The character test relies on this: it hands OutTextXY the top left corner of a cell.
    SetTextJustify(LeftText, TopText);
  }
  // The 21 x 21 pixels around (x, y).
  static std::string Around(int x, int y) { return AsciiRegion(x - 10, y - 10, x + 10, y + 10); }
};

// MarkerSize is not set here, so the pictures hold while it is 4. The diamond reaches 4 pixels in
// all directions, the rectangle only 3 up and down.
TEST_F(MarkerTest, DrawnShapesWithMarkerSizeFour) {
  struct Case {
    Byte Kind;
    std::string Expected;  // 11 x 11 around the point
  };
  const Case cases[] = {
      {DotMarker, Picture({"...........", "...........", "...........", "...........",
                           "...........", ".....#.....", "...........", "...........",
                           "...........", "...........", "..........."})},
      // 9 x 7: x - 4 .. x + 4, y - 3 .. y + 3.
      {RectangleMarker, Picture({"...........", "...........", ".#########.", ".#.......#.",
                                 ".#.......#.", ".#.......#.", ".#.......#.", ".#.......#.",
                                 ".#########.", "...........", "..........."})},
      {DiamondMarker, Picture({"...........", ".....#.....", "....#.#....", "...#...#...",
                               "..#.....#..", ".#.......#.", "..#.....#..", "...#...#...",
                               "....#.#....", ".....#.....", "..........."})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Kind));
    ClearDevice();
    DrawMarker(50, 40, c.Kind);
    EXPECT_EQ(AsciiRegion(45, 35, 55, 45), c.Expected);
  }
}

TEST_F(MarkerTest, TrianglesSpanTheMarkerSize) {
  // Up: apex at y - S, base at y + S - 1 from x - S to x + S. Down mirrored.
  MarkerSize = 4;
  DrawMarker(50, 40, TriangleUpMarker);
  EXPECT_EQ(testing::PixelAt(50, 36), 15);
  EXPECT_EQ(AsciiRegion(46, 43, 54, 43), Picture({"#########"}));
  // Empty rows above the apex and below the base pin the height to rows 36 to 43.
  EXPECT_EQ(CountSet(40, 30, 60, 35) + CountSet(40, 44, 60, 50), 0);
  ClearDevice();
  DrawMarker(50, 40, TriangleDownMarker);
  EXPECT_EQ(testing::PixelAt(50, 44), 15);
  EXPECT_EQ(AsciiRegion(46, 37, 54, 37), Picture({"#########"}));
  EXPECT_EQ(CountSet(40, 30, 60, 36) + CountSet(40, 45, 60, 50), 0);
}

TEST_F(MarkerTest, CircleHasTheMarkerSizeAsRadius) {
  MarkerSize = 6;
  DrawMarker(100, 100, CircleMarker);
  EXPECT_EQ(testing::PixelAt(106, 100), 15);
  EXPECT_EQ(testing::PixelAt(94, 100), 15);
  EXPECT_EQ(CountSet(107, 90, 110, 110) + CountSet(90, 90, 93, 110), 0);
  // The centre stays clear because the circle is an outline.
  EXPECT_EQ(testing::PixelAt(100, 100), 0);
}

TEST_F(MarkerTest, LargerMarkerSizeScalesTheRectangle) {
  MarkerSize = 10;
  DrawMarker(100, 100, RectangleMarker);  // 21 x 19
  // Both strips start and end one pixel outside the rectangle, so the dots at their ends prove
  // that it is not larger.
  EXPECT_EQ(AsciiRegion(89, 100, 111, 100), Picture({".#...................#."}));
  EXPECT_EQ(AsciiRegion(100, 90, 100, 110),
            Picture({".", "#", ".", ".", ".", ".", ".", ".", ".", ".", ".",
                     ".", ".", ".", ".", ".", ".", ".", ".", "#", "."}));
}

// Each character marker is the character with its cell centred on the point
// one pixel right and (mostly) one down.
TEST_F(MarkerTest, CharacterMarkersAreCentredCells) {
  struct Case {
    Byte Kind;
    unsigned char Char;
    // Offset of the cell's centre from the marker's point.
    int Dx, Dy;
  };
  const Case cases[] = {
      {TriangleDownChar, 31, 1, 1}, {BulletChar, 7, 1, 1},   {SquareChar, 254, 1, 1},
      {PlusChar, '+', 1, 1},        {StarChar, '*', 1, 1},   {CrossChar, 'x', 1, 0},
      {HeartChar, 3, 1, 1},         {CircleChar, 'o', 0, 0}, {DiamondChar, 4, 1, 1},
      {TriangleUpChar, 30, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Kind));
    ClearDevice();
    DrawMarker(60, 50, c.Kind);
    const std::string drawn = Around(60, 50);
    ClearDevice();
    // Subtracting 4 goes from the centre of the cell to its top left corner: for Dx 1 the cell
    // starts at x 57.
    OutTextXY(60 + c.Dx - 4, 50 + c.Dy - 4, std::string(1, char(c.Char)));
    EXPECT_EQ(drawn, Around(60, 50));
    // Without this, two blank pictures would count as a match.
    EXPECT_GT(CountSet(50, 40, 70, 60), 0);
  }
}

// The test is on the cell's centre, not on the marker's point: PlusChar at x -2 has its centre at
// -1 and is dropped, while CrossChar at -1 has it at 0 and is drawn, cut off at the viewport's
// left edge.
TEST_F(MarkerTest, CharacterMarkersAtNegativeCellCentresAreSkipped) {
  SetViewPort(100, 100, 300, 300, ClipOn);
  DrawMarker(-2, 50, PlusChar);   // centre x -1
  DrawMarker(50, -2, PlusChar);   // centre y -1
  DrawMarker(-1, 50, CrossChar);  // centre x 0, y 50
  EXPECT_EQ(CountSet(0, 0, GetMaxX(), GetMaxY()), CountSet(100, 140, 104, 160));
  EXPECT_GT(CountSet(100, 140, 104, 160), 0);
}

TEST_F(MarkerTest, NoMarkerAndKindsAboveSixteenDrawNothing) {
  // 0 and 17 lie just outside the valid kinds, and 255 is the largest Byte.
  for (int kind : {0, 17, 100, 255}) DrawMarker(100, 100, Byte(kind));
  EXPECT_EQ(CountSet(0, 0, GetMaxX(), GetMaxY()), 0);
}

}  // namespace
}  // namespace lumaplot
