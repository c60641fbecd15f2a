// SaveScreenSvg and SaveScreenPdf: their failures, and pictures that stay
// sharp at four times the size (a one-pixel line four pixels wide, a thick
// line twelve, a slanted edge smooth rather than in 4 x 4 blocks), the
// device's lines and the pattern line's dashes alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "lumaplot/platform/graph.h"
#include "lumaplot/platform/recording.h"
#include "lumaplot/screen/screen_pdf.h"
#include "lumaplot/screen/screen_svg.h"
#include "support/case_names.h"
#include "support/framebuffer_compare.h"
#include "support/vector_render.h"

namespace lumaplot {
namespace {

namespace fs = std::filesystem;
using testing::OpenTestScreen;

using Saver = bool (*)(const std::string&, std::string*);
using Renderer = std::function<bool(const std::string&, RgbImage*, std::string*)>;

struct Format {
  const char* Name;
  Saver Save;
  Renderer RenderAtFour;
};

const Format Formats[] = {
    {"svg", SaveScreenSvg,
     [](const std::string& p, RgbImage* out, std::string* why) {
       return testing::RenderSvg(p, 640, 350, out, why, 4);
     }},
    {"pdf", SaveScreenPdf,
     [](const std::string& p, RgbImage* out, std::string* why) {
       return testing::RenderPdf(p, 640, 350, out, why, 4);
     }},
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.Name; }

class ScreenVectorTest : public ::testing::TestWithParam<Format> {
 protected:
  std::string PathFor(const std::string& stem) const {
    return (fs::temp_directory_path() /
            (stem + "-" + std::to_string(::getpid()) + "." + GetParam().Name))
        .string();
  }

  // The screen saved in the format and rendered at four times its size.
  ::testing::AssertionResult RenderedAtFour(const std::string& stem, RgbImage* img) const {
    const std::string path = PathFor(stem);
    std::string why;
    const bool done = GetParam().Save(path, &why) && GetParam().RenderAtFour(path, img, &why);
    fs::remove(path);
    if (!done) return ::testing::AssertionFailure() << why;
    if (img->Width != 2560) return ::testing::AssertionFailure() << img->Width << " wide";
    return ::testing::AssertionSuccess();
  }
};

TEST_P(ScreenVectorTest, FailsWithAReasonBeforeGraphicsModeAndOnAnUnwritablePath) {
  std::string why;
  EXPECT_FALSE(GetParam().Save(PathFor("early"), &why));
  EXPECT_NE(why.find("graphics mode"), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(PathFor("early")));

  OpenTestScreen();
  why.clear();
  EXPECT_FALSE(GetParam().Save("/no/such/directory/picture", &why));
  EXPECT_NE(why.find("/no/such/directory/picture"), std::string::npos) << why;
  why.clear();
  EXPECT_FALSE(GetParam().Save("", &why));
  EXPECT_FALSE(why.empty());
}

TEST_P(ScreenVectorTest, RefusesWhileDrawingIsNotRecordedAndWritesOnceItIsAgain) {
  OpenTestScreen();
  SetColor(14);
  Line(10, 10, 600, 300);
  SetRecording(false);
  const std::string path = PathFor("unrecorded");
  std::string why;
  EXPECT_FALSE(GetParam().Save(path, &why));
  EXPECT_NE(why.find("not recorded"), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(ScreenSvg().empty());
  EXPECT_TRUE(ScreenPdf().empty());

  // On again, the picture is the screen as it stands, drawn before or after.
  SetRecording(true);
  Circle(320, 175, 60);
  ASSERT_TRUE(GetParam().Save(path, &why)) << why;
  RgbImage img;
  ASSERT_TRUE(GetParam().RenderAtFour(path, &img, &why)) << why;
  fs::remove(path);
  const Rgb black{0, 0, 0};
  EXPECT_NE(img.At(4 * 10 + 1, 4 * 10 + 1), black);    // the line, recorded as pixels
  EXPECT_NE(img.At(4 * 380 + 1, 4 * 175 + 1), black);  // the circle, drawn after
  EXPECT_EQ(img.At(4 * 320 + 1, 4 * 175 + 1), black);  // inside neither
}

// The run of pixels of colour c down column x (or across row y) through (x, y).
int RunDown(const RgbImage& img, int x, int y, Rgb c) {
  int top = y, bottom = y;
  while (top > 0 && img.At(x, top - 1) == c) --top;
  while (bottom + 1 < img.Height && img.At(x, bottom + 1) == c) ++bottom;
  return img.At(x, y) == c ? bottom - top + 1 : 0;
}
int RunAcross(const RgbImage& img, int x, int y, Rgb c) {
  int left = x, right = x;
  while (left > 0 && img.At(left - 1, y) == c) --left;
  while (right + 1 < img.Width && img.At(right + 1, y) == c) ++right;
  return img.At(x, y) == c ? right - left + 1 : 0;
}

// The screen columns sx0 .. sx1 - 1 in which the top edge of a bright line
// (the first one below screen row top, above row bottom) is not at the same
// height in the first and last of the four columns at four times the size.
int EdgeMoves(const RgbImage& img, int sx0, int sx1, int top, int bottom) {
  int moves = 0;
  for (int sx = sx0; sx < sx1; ++sx) {
    int edge[4];
    for (int k = 0; k < 4; ++k) {
      int y = 4 * top;
      while (y < 4 * bottom && img.At(4 * sx + k, y).R < 128) ++y;
      edge[k] = y;
    }
    if (edge[0] < 4 * bottom && edge[3] < 4 * bottom && edge[0] != edge[3]) ++moves;
  }
  return moves;
}

TEST_P(ScreenVectorTest, LinesKeepTheirWidthsAndEdgesAtFourTimesTheSize) {
  OpenTestScreen();
  SetColor(15);
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(40, 50, 600, 50);     // thin, across
  Line(300, 100, 300, 300);  // thin, down
  Line(40, 320, 600, 250);   // thin, slanted
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(40, 150, 250, 150);  // thick, across
  RgbImage img;
  ASSERT_TRUE(RenderedAtFour("widths", &img));
  const Rgb white{255, 255, 255};

  EXPECT_EQ(RunDown(img, 1000, 4 * 50 + 2, white), 4);
  EXPECT_EQ(RunAcross(img, 4 * 300 + 2, 800, white), 4);
  EXPECT_EQ(RunDown(img, 500, 4 * 150 + 2, white), 12);
  // Sharp: the rows just outside the thin line are wholly background.
  EXPECT_EQ(img.At(1000, 4 * 50 - 1), (Rgb{0, 0, 0}));
  EXPECT_EQ(img.At(1000, 4 * 50 + 4), (Rgb{0, 0, 0}));

  // The slanted line's top edge moves within the columns of one screen pixel,
  // where a picture of pixels scaled up would stand still for four columns.
  EXPECT_GT(EdgeMoves(img, 200, 400, 240, 350), 20);  // below the other lines
}

// The pattern line (a curve's with ContinuousPattern) is written as lines
// too: its dashes four pixels high at four times the size, twelve when thick,
// sharp, and a slanted dash's edge moving within a screen pixel's columns
// (in 4 x 4 blocks it would stand still across them).
TEST_P(ScreenVectorTest, PatternLineDashesStayLinesAtFourTimesTheSize) {
  OpenTestScreen();
  SetColor(15);
  PatternPen pen{40, 50, 0};
  const LinePoint level[] = {{200, 50}, {360, 50}, {600, 50}};
  PatternPolyLine(pen, level, 3, 0x00FF, NormWidth);  // 8 on, 8 off, carried on
  pen = {40, 150, 0};
  const LinePoint thick{250, 150};
  PatternPolyLine(pen, &thick, 1, 0x0FFF, ThickWidth);
  pen = {40, 320, 0};
  const LinePoint slanted[] = {{170, 300}, {300, 280}, {430, 260}, {600, 235}};
  PatternPolyLine(pen, slanted, 4, 0x3FFF, NormWidth);
  RgbImage img;
  ASSERT_TRUE(RenderedAtFour("pattern", &img));
  const Rgb white{255, 255, 255}, black{0, 0, 0};

  int dashes = 0;
  for (int sx = 40; sx < 600; ++sx) {
    const int x = 4 * sx + 2;
    const bool on = Screen().Pixels[50 * 640 + sx] != 0;
    ASSERT_EQ(img.At(x, 4 * 50 + 2) == white, on) << "column " << sx;
    if (!on) continue;
    ++dashes;
    EXPECT_EQ(RunDown(img, x, 4 * 50 + 2, white), 4) << "column " << sx;
    EXPECT_EQ(img.At(x, 4 * 50 - 1), black);
    EXPECT_EQ(img.At(x, 4 * 50 + 4), black);
  }
  EXPECT_GT(dashes, 250);
  EXPECT_EQ(RunDown(img, 4 * 44 + 2, 4 * 150 + 2, white), 12);

  EXPECT_GT(EdgeMoves(img, 50, 590, 220, 330), 100);
}

INSTANTIATE_TEST_SUITE_P(Formats, ScreenVectorTest, ::testing::ValuesIn(Formats),
                         testing::NamedBy([](const Format& c) { return c.Name; }));

}  // namespace
}  // namespace lumaplot
