// The screen's PNG encoder: every pixel decodes (through libpng, an
// independent reader) to its colour, with each compressor, at both bit depths
// and at widths that leave a part-filled byte at the end of a row.
#include "lumaplot/platform/palette_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "lumaplot/platform/framebuffer.h"

namespace lumaplot {
namespace {

struct Decoded {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Rgb;
  std::string Error;
};

Decoded DecodeWithLibpng(const std::vector<std::uint8_t>& file) {
  Decoded d;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
    d.Error = png.message;
    return d;
  }
  png.format = PNG_FORMAT_RGB;
  d.Width = static_cast<int>(png.width);
  d.Height = static_cast<int>(png.height);
  d.Rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, d.Rgb.data(), 0, nullptr) == 0) d.Error = png.message;
  png_image_free(&png);
  return d;
}

// Pixels that change in every direction (no row or column repeats), so that
// a shifted, swapped or dropped pixel shows; a palette of distinct colours.
Framebuffer Picture(int width, int height, int maxColor) {
  Framebuffer fb;
  fb.Width = width;
  fb.Height = height;
  fb.MaxColor = maxColor;
  for (int i = 0; i < 16; ++i) fb.Palette[static_cast<std::size_t>(i)] = std::uint8_t(63 - 3 * i);
  fb.Pixels.resize(static_cast<std::size_t>(width) * height);
  std::uint32_t r = 7;
  for (std::uint8_t& p : fb.Pixels) {
    r = r * 1103515245u + 12345u;
    p = static_cast<std::uint8_t>((r >> 16) % static_cast<std::uint32_t>(maxColor + 1));
  }
  return fb;
}

struct EncoderCase {
  const char* Name;
  PngCompressor Compress;
};

TEST(EncodeScreenPng, EveryPixelDecodesToItsColour) {
  struct Size {
    int Width, Height, MaxColor;
  };
  // 16 colours: 4 bits a pixel (32 at a time, then eight, then the rest of
  // the row); 2 colours: 1 bit. Odd widths end a row in a part-filled byte.
  const Size sizes[] = {{640, 350, 15}, {7, 5, 15},    {1, 1, 15}, {29, 4, 15},
                        {77, 6, 15},    {720, 348, 1}, {13, 3, 1}};
  const EncoderCase encoders[] = {{"default", CompressPngPixels},
                                  {"zlib run-length", CompressPngPixelsZlibRle}};
  for (const EncoderCase& e : encoders) {
    for (const Size& s : sizes) {
      SCOPED_TRACE(::testing::Message() << e.Name << ", " << s.Width << " x " << s.Height << ", "
                                        << s.MaxColor + 1 << " colours");
      const Framebuffer fb = Picture(s.Width, s.Height, s.MaxColor);
      std::vector<std::uint8_t> file;
      ASSERT_TRUE(EncodeScreenPng(fb, file, e.Compress));
      const Decoded d = DecodeWithLibpng(file);
      ASSERT_EQ(d.Error, "");
      ASSERT_EQ(d.Width, s.Width);
      ASSERT_EQ(d.Height, s.Height);
      int wrong = 0;
      for (std::size_t i = 0; i < fb.Pixels.size(); ++i) {
        const Rgb want = IndexToRgb(fb, fb.Pixels[i]);
        const Rgb got{d.Rgb[3 * i], d.Rgb[3 * i + 1], d.Rgb[3 * i + 2]};
        if (!(got == want) && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at (" << i % s.Width << ", " << i / s.Width << ")";
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// The palette is the adapter's colours, 16 or 2 entries, and the bit depth
// the least that holds them: files as small as the old writer's.
TEST(EncodeScreenPng, HeaderAndPaletteFitTheAdapter) {
  for (const int maxColor : {15, 1}) {
    SCOPED_TRACE(maxColor);
    const Framebuffer fb = Picture(16, 2, maxColor);
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(EncodeScreenPng(fb, file));
    ASSERT_GT(file.size(), 33u);
    EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
    EXPECT_EQ(file[24], maxColor == 15 ? 4 : 1);  // bit depth
    EXPECT_EQ(file[25], 3);                       // colour type: palette
    // IHDR (25 bytes from offset 8), sRGB (13), then PLTE's length and type.
    const std::size_t plte = 8 + 25 + 13;
    EXPECT_EQ(std::string(file.begin() + plte + 4, file.begin() + plte + 8), "PLTE");
    EXPECT_EQ(file[plte + 3], 3 * (maxColor + 1));
  }
}

bool FailingCompressor(const std::uint8_t*, std::size_t, std::size_t, std::vector<std::uint8_t>&) {
  return false;
}

TEST(EncodeScreenPng, NothingToEncodeOrACompressorThatFailsGivesNoFile) {
  std::vector<std::uint8_t> file = {1, 2, 3};
  EXPECT_FALSE(EncodeScreenPng(Framebuffer{}, file));
  EXPECT_TRUE(file.empty());
  file = {1, 2, 3};
  EXPECT_FALSE(EncodeScreenPng(Picture(8, 8, 15), file, FailingCompressor));
  EXPECT_TRUE(file.empty());
}

}  // namespace
}  // namespace lumaplot
