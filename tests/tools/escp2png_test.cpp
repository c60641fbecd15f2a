// escp2png: the plot menu's printouts, single or twice and at every density,
// come out as dots where the screen has pixels; anything else is refused.
#include <gtest/gtest.h>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/keyboard.h"
#include "lumaplot/platform/printer_port.h"
#include "lumaplot/screen/printing.h"
#include "printout.h"
#include "support/png_reader.h"
#include "tools_test_support.h"

namespace lumaplot {
namespace {

using testing::Bytes;
using testing::ReadPng;
using testing::RunTool;
using testing::ToolScratch;

constexpr const char* Escp2Png = LUMAPLOT_ESCP2PNG;

// The printout of the screen through the real print menu (keys choose
// Single or Twice), as a new printer file receives it (the port appends).
Bytes PrintThroughMenu(const std::string& path, const char* keys, Byte density) {
  std::filesystem::remove(path);
  ::setenv("LUMAPLOT_PRINTER", path.c_str(), 1);
  PrinterPortClose();
  UseKeyScript(keys);
  PrintScreen(false, density, false);
  PrinterPortClose();
  return testing::ReadBytes(path);
}

RgbImage Render(const ToolScratch& dir, const Bytes& printout) {
  testing::WriteBytes(dir / "print.prn", printout);
  const auto result = RunTool(Escp2Png, {dir / "print.prn", dir / "print.png"});
  EXPECT_TRUE(result.Exited && result.ExitStatus == 0) << result.Stderr;
  RgbImage png;
  EXPECT_TRUE(ReadPng(dir / "print.png", png));
  return png;
}

// The print menu's two choices and the ink each leaves on the paper.
struct Passes {
  const char* Keys;
  std::uint8_t Ink;
};
constexpr Passes BothPasses[] = {{"Enter", tools::StruckOnce}, {"Right Enter", tools::StruckTwice}};

// Paper pixel of screen pixel (x, y) at a column pitch of `pitch` 720ths of an
// inch: the first paper column its dot covers (at 240 dots per inch a column is
// less than a paper pixel wide), the middle row of the dot (dots 3 paper rows
// high, 8 to a band of 24).
std::uint8_t PaperAt(const RgbImage& png, int x, int y, int pitch) {
  const int px = x * pitch * tools::PaperDpi / 720;
  return png.At(px, y * 3 + 1).R;
}

TEST(Escp2Png, SingleAndTwiceShowEveryPixelAboveTheStatusLine) {
  ToolScratch dir;
  testing::StartAdapter("ega");
  StatusLineOn = true;
  testing::PaintNoise(5);
  for (const Passes& c : BothPasses) {
    SCOPED_TRACE(c.Keys);
    const RgbImage png = Render(dir, PrintThroughMenu(dir / "lpt1.prn", c.Keys, 6));
    ASSERT_EQ(png.Width, tools::PaperWidthPixels);
    ASSERT_EQ(png.Height, tools::PaperPageRows);
    const Framebuffer& fb = Screen();
    int wrong = 0;
    // Mode 6: 90 dots per inch, 8 720ths of an inch a column.
    for (int y = 0; y <= PlotBottom; ++y) {
      for (int x = 0; x < fb.Width; ++x) {
        const bool dot = fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x] != 0;
        const std::uint8_t want = dot ? c.Ink : tools::PaperWhite;
        if (PaperAt(png, x, y, 8) != want && wrong++ == 0)
          ADD_FAILURE() << "first wrong dot at " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
    // Below the last band (rows 336 to 343, 338 on unprinted) the paper is white.
    for (int y = 344; y < 400; ++y) EXPECT_EQ(PaperAt(png, 10, y, 8), tools::PaperWhite);
  }
}

TEST(Escp2Png, EachDensityPlacesColumnsAtItsPitch) {
  struct Case {
    Byte Density;
    int Pitch;  // 720ths of an inch per column
  };
  const Case cases[] = {{6, 8}, {1, 6}, {2, 6}, {3, 3}, {4, 9}, {0, 9}, {8, 6}};
  ToolScratch dir;
  testing::StartAdapter("ega");
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  ClearDevice();
  // Two lone columns in band 0, far apart, and one pixel in band 2.
  for (int y = 0; y < 8; ++y) {
    PutPixel(100, y, 15);
    PutPixel(600, y, 15);
  }
  PutPixel(321, 17, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Density));
    const RgbImage png = Render(dir, PrintThroughMenu(dir / "lpt1.prn", "Enter", c.Density));
    for (const int x : {100, 600}) {
      for (int y = 0; y < 8; ++y)
        EXPECT_EQ(PaperAt(png, x, y, c.Pitch), tools::StruckOnce) << x << "," << y;
      EXPECT_EQ(PaperAt(png, x + 2, 3, c.Pitch), tools::PaperWhite);
      EXPECT_EQ(PaperAt(png, x - 2, 3, c.Pitch), tools::PaperWhite);
    }
    EXPECT_EQ(PaperAt(png, 321, 17, c.Pitch), tools::StruckOnce);
    EXPECT_EQ(PaperAt(png, 321, 16, c.Pitch), tools::PaperWhite);
  }
}

// At 240 dots per inch a column is narrower than a paper pixel: neighbouring
// dots of one pass share pixels and still count as one strike.
TEST(Escp2Png, DenseColumnsOfOnePassStrikeOnce) {
  ToolScratch dir;
  testing::StartAdapter("ega");
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  ClearDevice();
  SetFillStyle(SolidFill, 15);
  Bar(0, 24, GetMaxX(), 31);  // band 3, every column, every pin
  for (const Passes& c : BothPasses) {
    SCOPED_TRACE(c.Keys);
    const RgbImage png = Render(dir, PrintThroughMenu(dir / "lpt1.prn", c.Keys, 3));
    const int right = 640 * 3 * tools::PaperDpi / 720;  // 2 2/3 inches
    for (int x = 0; x < right; ++x) ASSERT_EQ(png.At(x, 24 * 3 + 4).R, c.Ink) << x;
    EXPECT_EQ(png.At(right, 24 * 3 + 4).R, tools::PaperWhite);
  }
}

// Bytes written by hand: line spacing, form feeds and several printouts in one
// appended file.
TEST(Escp2Png, LineSpacingFormFeedAndAppendedPrintoutsMakeWholePages) {
  ToolScratch dir;
  const Bytes band = {27, '*', 6, 2, 0, 0x80, 0x01, 13};
  Bytes file = {27, '3', 24};
  file.insert(file.end(), band.begin(), band.end());
  file.push_back(10);  // 24/216 inch down
  file.insert(file.end(), band.begin(), band.end());
  file.insert(file.end(), {27, '2', 10, 12});  // 1/6 inch, then the next page
  file.insert(file.end(), band.begin(), band.end());
  const RgbImage png = Render(dir, file);
  ASSERT_EQ(png.Height, 2 * tools::PaperPageRows);
  for (const int top : {0, 24, tools::PaperPageRows}) {
    SCOPED_TRACE(top);
    EXPECT_EQ(png.At(0, top + 1).R, tools::StruckOnce);          // column 0, top pin
    EXPECT_EQ(png.At(0, top + 4).R, tools::PaperWhite);          // column 0, second pin
    EXPECT_EQ(png.At(3, top + 7 * 3 + 1).R, tools::StruckOnce);  // column 1, bottom pin
  }
  EXPECT_EQ(png.At(0, 48 + 1).R, tools::PaperWhite);
}

TEST(Escp2Png, DamagedFilesAreRefusedWithTheirPlace) {
  ToolScratch dir;
  struct Case {
    const char* Name;
    Bytes File;
    const char* Reason;
  };
  Bytes tooLong(30, 12);
  tooLong.insert(tooLong.end(), {27, 'K', 1, 0, 0xFF});
  const Case cases[] = {
      {"empty", {}, "is empty: nothing was printed"},
      {"text", {'H', 'i'}, "at byte 0: byte 0x48 ('H') is not part of a bit-image printout"},
      {"unknown command", {27, '3', 24, 27, 'Q'}, "at byte 3: ESC 0x51 ('Q') is no command"},
      {"mode 7", {27, '*', 7, 1, 0, 0}, "ESC \"*\" 7 is no bit-image density"},
      {"cut in the columns",
       {27, '*', 6, 128, 2, 1, 2, 3},
       "announces 640 column bytes, the file ends after 3"},
      {"cut in the count", {27, 'L', 5}, "ends before the bit-image column count"},
      {"cut after ESC", {13, 10, 27}, "at byte 2: the file ends inside a printer command"},
      {"cut in ESC 3", {27, '3'}, "the file ends inside ESC \"3\""},
      {"thirty pages", tooLong, "longer than 20 pages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string in = dir / "bad.prn";
    const std::string out = dir / "bad.png";
    testing::WriteBytes(in, c.File);
    const auto result = RunTool(Escp2Png, {in, out});
    EXPECT_EQ(result.ExitStatus, 1);
    EXPECT_EQ(result.Stderr.rfind("escp2png: " + in + ": ", 0), 0u) << result.Stderr;
    EXPECT_NE(result.Stderr.find(c.Reason), std::string::npos) << result.Stderr;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
  std::filesystem::create_directory(dir / "folder");
  const auto result = RunTool(Escp2Png, {dir / "folder", dir / "out.png"});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Stderr.find("is a directory"), std::string::npos);
}

}  // namespace
}  // namespace lumaplot
