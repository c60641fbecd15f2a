// Text in the 8 x 8 font: placement, magnification, justification,
// transparency and clipping.
#include <gtest/gtest.h>

#include <string>

#include "lumaplot/platform/font.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::FramebuffersEqual;
using testing::OpenTestScreen;
using testing::ScreenCopy;

// Each test starts on a fresh 640 x 350 screen with default style, justification and viewport.
// GlyphAt depends on that width.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenTestScreen("ega"); }
};

// Checks the block at screen (x, y) against character c at magnification size:
// set bits in ink, clear bits still showing `paper`.
::testing::AssertionResult GlyphAt(int x, int y, unsigned char c, int size, int ink, int paper) {
  for (int r = 0; r < 8 * size; ++r) {
    for (int col = 0; col < 8 * size; ++col) {
      // The top bit of a font row is its leftmost pixel. Dividing by size maps a screen pixel back
      // to its font pixel: at size 2, col 5 gives 5 / 2 = 2, and the shift by 2 brings that bit to
      // 0x80.
      const bool set = (Font8x8[c][r / size] << (col / size)) & 0x80;
      const int want = set ? ink : paper;
      // Reads the pixel array by screen position, so the viewport does not matter, unlike with
      // GetPixel. Nothing checks the range: the whole block must lie on the screen.
      const int got = Screen().Pixels[static_cast<std::size_t>(y + r) * 640 + x + col];
      if (got != want) {
        return ::testing::AssertionFailure()
               << "character " << int(c) << " size " << size << " pixel (" << col << ", " << r
               << "): " << got << ", expected " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(TextTest, CellSizeIsEightPixelsTimesTheMagnification) {
  EXPECT_EQ(TextWidth("A"), 8);
  EXPECT_EQ(TextHeight("A"), 8);
  EXPECT_EQ(TextWidth("Hello"), 40);
  EXPECT_EQ(TextWidth(""), 0);
  SetTextStyle(DefaultFont, HorizDir, 2);
  EXPECT_EQ(TextWidth("A"), 16);
  EXPECT_EQ(TextHeight("A"), 16);
  EXPECT_EQ(TextWidth("Hello"), 80);
}

TEST_F(TextTest, GlyphsAreDrawnInTheCurrentColourOverWhatWasThere) {
  SetFillStyle(SolidFill, 3);
  // A background of 3 tells clear bits that were left alone from clear bits painted as 0. The bar
  // reaches under both strings.
  Bar(0, 0, 100, 40);
  SetColor(14);
  OutTextXY(5, 2, "Ag\xFE");
  EXPECT_TRUE(GlyphAt(5, 2, 'A', 1, 14, 3));
  EXPECT_TRUE(GlyphAt(13, 2, 'g', 1, 14, 3));
  EXPECT_TRUE(GlyphAt(21, 2, 0xFE, 1, 14, 3));
  SetTextStyle(DefaultFont, HorizDir, 2);
  // Codes such as 3 and 0xFE are drawn as glyphs, not obeyed as controls. At size 2 the cells are
  // 16 wide, so the second one starts at 30 + 16 = 46.
  OutTextXY(30, 12, "Q\x03");
  EXPECT_TRUE(GlyphAt(30, 12, 'Q', 2, 14, 3));
  EXPECT_TRUE(GlyphAt(46, 12, 3, 2, 14, 3));
}

struct JustifyCase {
  int Horiz, Vert, Size;
  int Left, Top;  // where the text block lands for OutTextXY(100, 50, "AB")
};

// The constants index the name tables directly, so the tables must keep the order of their values.
// CenterText serves both directions and is therefore the middle entry of each.
std::string JustifyName(const ::testing::TestParamInfo<JustifyCase>& info) {
  static const char* const horiz[] = {"left", "centre", "right"};
  static const char* const vert[] = {"bottom", "middle", "top"};
  return std::string(horiz[info.param.Horiz]) + "_" + vert[info.param.Vert] + "_size" +
         std::to_string(info.param.Size);
}

class JustifyTest : public TextTest, public ::testing::WithParamInterface<JustifyCase> {};

TEST_P(JustifyTest, TextBlockLandsAtTheJustifiedPlace) {
  const JustifyCase& c = GetParam();
  SetTextStyle(DefaultFont, HorizDir, c.Size);
  // The reference is drawn with the default left and top justification at the expected corner.
  // ClearDevice then wipes the pixels but must keep the text size, or the second drawing would
  // differ.
  OutTextXY(c.Left, c.Top, "AB");
  const Framebuffer expected = ScreenCopy();
  ClearDevice();
  SetTextJustify(c.Horiz, c.Vert);
  OutTextXY(100, 50, "AB");
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), expected, "justify"));
}

// "AB" is 16 x 8 at size 1 and 32 x 16 at size 2. Right and bottom take off the full extent, 100 -
// 32 = 68 and 50 - 16 = 34; centring takes off half, 100 - 16 = 84 and 50 - 8 = 42.
INSTANTIATE_TEST_SUITE_P(Placements, JustifyTest,
                         ::testing::Values(JustifyCase{LeftText, TopText, 1, 100, 50},
                                           JustifyCase{CenterText, TopText, 1, 92, 50},
                                           JustifyCase{RightText, TopText, 1, 84, 50},
                                           JustifyCase{LeftText, CenterText, 1, 100, 46},
                                           JustifyCase{LeftText, BottomText, 1, 100, 42},
                                           JustifyCase{CenterText, TopText, 2, 84, 50},
                                           JustifyCase{RightText, BottomText, 2, 68, 34},
                                           JustifyCase{CenterText, CenterText, 2, 84, 42}),
                         JustifyName);

TEST_F(TextTest, TextIsClippedPixelByPixelToTheViewport) {
  SetTextStyle(DefaultFont, HorizDir, 2);
  OutTextXY(97, 47, "W@M");
  Framebuffer expected = ScreenCopy();
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The viewport's edges are inclusive, so columns 100 and 120 and rows 50 and 58 keep their
      // pixels.
      if (x < 100 || x > 120 || y < 50 || y > 58) expected.Pixels[y * 640 + x] = 0;
    }
  }
  ClearDevice();
  SetViewPort(100, 50, 120, 58, ClipOn);
  // Text positions count from the viewport's corner: 100 - 3 = 97 and 50 - 3 = 47, the place of
  // the unclipped text. Three pixels at size 2 put the cut in the middle of a magnified font
  // pixel.
  OutTextXY(-3, -3, "W@M");
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), expected, "clipped_text"));

  // Far outside, or off the screen's edges with clipping off: nothing breaks.
  ClearDevice();
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetViewPort(600, 300, 639, 349, ClipOff);
  OutTextXY(30, 40, "XYZ");
  // These lie near the limits of int but leave room for the viewport's origin: 2147483000 + 300
  // still fits.
  OutTextXY(-2147483000, 2147483000, "far");
  SetTextJustify(RightText, BottomText);
  OutTextXY(-2147483000, -2147483000, "far");
  // GlyphAt takes screen positions, 600 + 30 and 300 + 40, while GetPixel below counts from the
  // viewport, so its column 38 is screen column 638.
  EXPECT_TRUE(GlyphAt(630, 340, 'X', 1, 15, 0));
  for (int r = 0; r < 8; ++r) {  // the first two columns of 'Y' at the screen's right edge
    for (int col = 0; col < 2; ++col) {
      const bool set = (Font8x8[static_cast<unsigned char>('Y')][r] << col) & 0x80;
      EXPECT_EQ(GetPixel(38 + col, 40 + r), set ? 15 : 0) << col << "," << r;
    }
  }
}

TEST_F(TextTest, OutTextMovesThePenOnlyForLeftJustifiedText) {
  MoveTo(10, 20);
  OutText("abc");
  // Three characters of 8 pixels move the pen from 10 to 34; the text itself starts where the pen
  // stood before.
  EXPECT_EQ(GetX(), 34);
  EXPECT_EQ(GetY(), 20);
  EXPECT_TRUE(GlyphAt(10, 20, 'a', 1, 15, 0));
  SetTextJustify(CenterText, TopText);
  OutText("abc");
  EXPECT_EQ(GetX(), 34);
}

}  // namespace
}  // namespace lumaplot
