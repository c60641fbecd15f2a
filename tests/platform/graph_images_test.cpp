// Rectangle images: sizes, the buffer layout, GetImage / PutImage round trips,
// the put operations and clipping of images that do not fit.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "support/case_names.h"
#include "support/framebuffer_compare.h"

namespace lumaplot {
namespace {

using testing::FramebuffersEqual;
using testing::OpenTestScreen;
using testing::ScreenCopy;

// Copies blocks of the emulated screen into byte buffers and back, and checks both the bytes and
// the pixels. The caller sizes a buffer with ImageSize, GetImage fills it, and PutImage takes the
// dimensions from its header and combines the pixels with the screen. Tests that need known
// contents build the buffer with Image instead. Coordinates are relative to the current viewport,
// which is shared state along with the screen, so a viewport set in a test affects the reads and
// puts after it.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenTestScreen("ega"); }

  // Random colours over the whole screen.
  void Scribble(unsigned seed) {
    // The seed alone fixes the sequence, so a failing round can be repeated exactly.
    std::mt19937 rng(seed);
    for (int y = 0; y <= GetMaxY(); ++y) {
      for (int x = 0; x <= GetMaxX(); ++x) PutPixel(x, y, static_cast<int>(rng() % 16));
    }
  }
};

// Builds a one-colour image by hand, without GetImage, so the put tests don't depend on it. Sides
// must fit 16 bits, as the casts drop higher ones; a width of 1200 (0x04B0) is stored as 0xB0,
// 0x04.
std::vector<std::uint8_t> Image(int w, int h, std::uint8_t fill) {
  std::vector<std::uint8_t> b(4 + static_cast<std::size_t>(w) * h, fill);
  b[0] = static_cast<std::uint8_t>(w & 0xFF);
  b[1] = static_cast<std::uint8_t>(w >> 8);
  b[2] = static_cast<std::uint8_t>(h & 0xFF);
  b[3] = static_cast<std::uint8_t>(h >> 8);
  return b;
}

TEST_F(ImageTest, SizeIsTheHeaderPlusOneBytePerPixelForCornersInAnyOrder) {
  EXPECT_EQ(ImageSize(0, 0, 0, 0), 5u);
  // Corners are inclusive: 19 - 10 + 1 = 10 columns and 24 - 20 + 1 = 5 rows, 54 bytes with the
  // header.
  EXPECT_EQ(ImageSize(10, 20, 19, 24), 4u + 10 * 5);
  EXPECT_EQ(ImageSize(19, 24, 10, 20), 4u + 10 * 5);
  // A tenth of the largest screens stays below 64 KiB.
  EXPECT_LT(ImageSize(0, 0, 719, 33), 65536u);
  EXPECT_LT(ImageSize(0, 0, 639, 47), 65536u);
  // Sides that the 16-bit header cannot hold have no image.
  EXPECT_EQ(ImageSize(0, 0, 65535, 0), 0u);
  // Each side is 2^32 pixels here, more than a 32-bit int can count.
  EXPECT_EQ(ImageSize(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
}

TEST_F(ImageTest, BufferHoldsLittleEndianWidthAndHeightThenRowsOfPixels) {
  PutPixel(300, 10, 7);
  PutPixel(301, 11, 9);
  // Width 258 is 1 * 256 + 2, so the two width bytes differ and a swapped order would be noticed.
  std::vector<std::uint8_t> b(ImageSize(300, 10, 301 + 256, 11));
  GetImage(300, 10, 301 + 256, 11, b.data());
  EXPECT_EQ(b[0], 2);  // width 258
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 2);  // height 2
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(b[4], 7);            // (300, 10)
  // The second row starts a full width of 258 bytes after the first, with no padding between rows.
  EXPECT_EQ(b[4 + 258 + 1], 9);  // (301, 11)
}

TEST_F(ImageTest, GetThenPutGivesTheBlockBack) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> px(0, 639), py(0, 349);
  for (int i = 0; i < 20; ++i) {
    Scribble(static_cast<unsigned>(i));
    const Framebuffer original = ScreenCopy();
    // The corners are left unsorted on purpose of the check: GetImage has to accept them in either
    // order, while PutImage below is given the top left one.
    int x1 = px(rng), x2 = px(rng), y1 = py(rng), y2 = py(rng);
    std::vector<std::uint8_t> b(ImageSize(x1, y1, x2, y2));
    GetImage(x1, y1, x2, y2, b.data());
    ClearDevice();
    PutImage(std::min(x1, x2), std::min(y1, y2), b.data(), CopyPut);
    Framebuffer expected = original;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= std::min(x1, x2) && x <= std::max(x1, x2) &&
                            y >= std::min(y1, y2) && y <= std::max(y1, y2);
        // The screen was cleared before the put, so outside the block only background 0 may
        // remain.
        if (!inside) expected.Pixels[y * 640 + x] = 0;
      }
    }
    ASSERT_TRUE(FramebuffersEqual(ScreenCopy(), expected, "round_trip_" + std::to_string(i)));
  }
}

TEST_F(ImageTest, GetImageReadsOffScreenPixelsAsZeroAndIsViewportRelative) {
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, GetMaxX(), GetMaxY());
  SetViewPort(630, 340, 639, 349, ClipOn);
  std::vector<std::uint8_t> b(ImageSize(8, 8, 11, 11));
  GetImage(8, 8, 11, 11, b.data());  // screen (638, 348)-(641, 351)
  // Of the four columns only 638 and 639 are on the screen, and of the four rows only 348 and 349,
  // so the 5s form the top left 2 x 2 corner.
  const std::vector<std::uint8_t> want = {5, 5, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 4, b.end()), want);
}

// Worked on the low four bits: 5 ^ 3 = 6, 5 | 3 = 7, 5 & 3 = 1. NotPut ignores the screen and
// stores the inverted image, ~3 & 15 = 12.
struct OpCase {
  int Op;
  int Result;  // of screen colour 5 (0101) under image colour 3 (0011)
};

class PutOpTest : public ImageTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(PutOpTest, CombinesImageAndScreen) {
  SetFillStyle(SolidFill, 5);
  Bar(0, 0, 9, 9);
  // Two wide and three high, so at (4, 4) it covers (4, 4) to (5, 6). The unequal sides expose
  // swapped dimensions, and the last two checks read just right of it and just below it.
  const std::vector<std::uint8_t> b = Image(2, 3, 3);
  PutImage(4, 4, b.data(), GetParam().Op);
  EXPECT_EQ(GetPixel(4, 4), GetParam().Result);
  EXPECT_EQ(GetPixel(5, 6), GetParam().Result);
  EXPECT_EQ(GetPixel(6, 4), 5);
  EXPECT_EQ(GetPixel(4, 7), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Ops, PutOpTest,
    ::testing::Values(OpCase{CopyPut, 3}, OpCase{XorPut, 6}, OpCase{OrPut, 7}, OpCase{AndPut, 1},
                      OpCase{NotPut, 12}),
    testing::NamedBy([](const OpCase& c) {
      static const char* const names[] = {"CopyPut", "XorPut", "OrPut", "AndPut", "NotPut"};
      // The operation's value is the index, so the names must stay in the order of the constants,
      // which must lie in 0 to 4.
      return names[c.Op];
    }));

TEST_F(ImageTest, PutImageIsClippedToTheViewport) {
  const std::vector<std::uint8_t> b = Image(10, 10, 9);
  SetViewPort(100, 100, 104, 103, ClipOn);
  // The image spans -3 to 6 both ways and so overlaps the 5 x 4 viewport on all sides.
  PutImage(-3, -3, b.data(), CopyPut);
  int count = 0;
  for (std::uint8_t p : Screen().Pixels) count += p == 9;
  EXPECT_EQ(count, 5 * 4);
  EXPECT_EQ(GetPixel(0, 0), 9);
  EXPECT_EQ(GetPixel(4, 3), 9);
}

TEST_F(ImageTest, ImagesLargerThanTheScreenAreClippedAndReadOnlyInsideTheirBuffer) {
  // Exactly 4 + w * h bytes: the sanitizer build catches a read beyond them.
  std::vector<std::uint8_t> wide = Image(1200, 3, 0);  // screen x -500 .. 699
  // Each pixel holds its column modulo 16, so a wrong starting column after clipping shows up as a
  // wrong colour.
  for (std::size_t i = 4; i < wide.size(); ++i)
    wide[i] = static_cast<std::uint8_t>((i - 4) % 1200 % 16);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOff);
  // Screen column x shows image column x + 500, from 500 to 1139. The image's third row would be
  // row 350, below the screen.
  PutImage(-500, GetMaxY() - 1, wide.data(), CopyPut);  // rows 348, 349 on screen
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(GetPixel(x, 348), (x + 500) % 16) << x;
    ASSERT_EQ(GetPixel(x, 349), (x + 500) % 16) << x;
  }
  // Colours beyond the adapter's are cut to its range.
  std::vector<std::uint8_t> bright = Image(2, 2, 0xF7);
  // 0xF7 keeps its low four bits: 0xF7 % 16 = 7.
  PutImage(0, 0, bright.data(), CopyPut);
  EXPECT_EQ(GetPixel(0, 0), 7);
  // Far off the screen: nothing drawn, nothing read.
  const Framebuffer before = ScreenCopy();
  // The right edge, INT_MAX plus the image width, does not fit an int.
  PutImage(INT_MAX, INT_MAX, wide.data(), CopyPut);
  PutImage(INT_MIN, INT_MIN, wide.data(), CopyPut);
  // These two just miss: one starts a column past the right edge, the other ends at row -1.
  PutImage(640, 0, wide.data(), CopyPut);
  PutImage(0, -3, wide.data(), XorPut);
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), before, "far_images"));
  // A header of 0 x 0 draws nothing.
  std::vector<std::uint8_t> empty = Image(0, 0, 0);
  // This buffer is the four header bytes alone, so there is no pixel to read.
  PutImage(10, 10, empty.data(), CopyPut);
  EXPECT_TRUE(FramebuffersEqual(ScreenCopy(), before, "empty_image"));
}

}  // namespace
}  // namespace lumaplot
