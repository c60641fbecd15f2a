// scr2png: screen image files of every adapter become PNG pictures of their
// pixels; damaged files are refused with a message and no picture.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/run_length.h"
#include "support/png_reader.h"
#include "tools_test_support.h"

namespace lumaplot {
namespace {

using testing::Bytes;
using testing::ReadPng;
using testing::RunTool;
using testing::ToolScratch;

constexpr const char* Scr2Png = LUMAPLOT_SCR2PNG;

// Paints and saves on a freshly started adapter and leaves graphics mode on, so the caller can
// still compare Screen() with the picture. The returned bytes are read back from the file, ready
// for a test to damage or extend.
Bytes SavedScreenOf(const char* adapter, const std::string& path) {
  testing::StartAdapter(adapter);
  testing::PaintNoise(3);
  EXPECT_TRUE(SaveScreen(path));
  return testing::ReadBytes(path);
}

TEST(Scr2Png, EveryAdapterGivesItsPixelsInItsColours) {
  for (const char* adapter : {"ega", "vga", "cga", "hercules"}) {
    SCOPED_TRACE(adapter);
    ToolScratch dir;
    SavedScreenOf(adapter, dir / "plot.scr");
    const auto result = RunTool(Scr2Png, {dir / "plot.scr", dir / "plot.png"});
    ASSERT_TRUE(result.Exited && result.ExitStatus == 0) << result.Stderr;
    RgbImage png;
    ASSERT_TRUE(ReadPng(dir / "plot.png", png));
    const Framebuffer& fb = Screen();
    // Sizes are asserted before the loop, because it walks the framebuffer's coordinates and would
    // read outside a smaller picture.
    ASSERT_EQ(png.Width, fb.Width);
    ASSERT_EQ(png.Height, fb.Height);
    // Ten strips of (height div 10) rows are stored; rows below them are black.
    const int stored = (fb.Height / 10) * 10;
    int wrong = 0;
    for (int y = 0; y < fb.Height; ++y) {
      for (int x = 0; x < fb.Width; ++x) {
        // With 348 rows, for instance, stored is 34 * 10 = 340, so the last 8 rows are expected
        // black whatever the framebuffer holds there.
        const Rgb want = y < stored
                             ? IndexToRgb(fb, fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x])
                             : Rgb{};
        // The count goes up only on a mismatch, since && skips the right side otherwise. The first
        // one is reported with its position and the rest are only counted, so a badly wrong
        // picture does not flood the log.
        if (!(png.At(x, y) == want) && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
      }
    }
    EXPECT_EQ(wrong, 0);
    CloseGraphMode();
  }
}

TEST(Scr2Png, TwoColourAdaptersAreBlackAndWhiteAndSixteenColoursUseThePalette) {
  ToolScratch dir;
  testing::StartAdapter("cga");
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  PutPixel(5, 6, 1);
  ASSERT_TRUE(SaveScreen(dir / "cga.scr"));
  CloseGraphMode();
  testing::StartAdapter("ega");
  PutPixel(5, 6, 9);
  ASSERT_TRUE(SaveScreen(dir / "ega.scr"));
  for (const char* name : {"cga", "ega"}) {
    const auto result = RunTool(Scr2Png, {dir / (std::string(name) + ".scr")});
    ASSERT_EQ(result.ExitStatus, 0) << result.Stderr;
  }
  RgbImage cga, ega;
  ASSERT_TRUE(ReadPng(dir / "cga.png", cga));  // the default name: .scr replaced by .png
  ASSERT_TRUE(ReadPng(dir / "ega.png", ega));
  EXPECT_EQ(cga.At(5, 6), (Rgb{255, 255, 255}));
  EXPECT_EQ(cga.At(6, 6), (Rgb{0, 0, 0}));
  // The expected colour goes through the palette entry for pixel value 9, not through the value
  // itself.
  EXPECT_EQ(ega.At(5, 6), EgaColorToRgb(EgaPalette[9]));
}

// A screen image file written byte by byte with every byte value as a pixel:
// ten strips of the adapter's image blocks, packed.
Bytes CraftedScreenFile(const AdapterInfo& a) {
  // One byte of the block header holds the row count, so a tenth of the height must stay below
  // 256.
  const int rows = a.Height / 10;
  const std::size_t size = ImageHeaderSize + static_cast<std::size_t>(a.Width) * rows;
  Bytes file = {
      5, 'I', 'M', 'A', 'G', 'E', static_cast<Byte>(a.Driver), 0, static_cast<Byte>(a.Mode), 0};
  // The ten bytes so far are the tag with its length, then driver and mode as two bytes each. The
  // twenty added here make room for ten two-byte strip lengths, so the first strip starts at
  // offset 30.
  file.resize(30);
  for (int k = 0; k < 10; ++k) {
    Bytes block(size);
    // The width is stored low byte first: 640 is 0x280, giving 0x80 and then 0x02. Header bytes
    // not set here stay zero from the vector's construction.
    block[0] = static_cast<Byte>(a.Width & 0xFF);
    block[1] = static_cast<Byte>(a.Width >> 8);
    block[2] = static_cast<Byte>(rows);
    // Each value fills three neighbouring bytes, then grows by 7 and wraps at 256: in strip 0,
    // bytes 108 to 110 hold 36 * 7 = 252 and byte 111 holds 259 - 256 = 3. As 7 is odd, 768 bytes
    // in a row run through all 256 values. Adding k makes the strips differ.
    for (std::size_t i = ImageHeaderSize; i < size; ++i)
      block[i] = static_cast<Byte>((i / 3) * 7 + k);
    // The buffer has room for the packing's full capacity, but only the length that PackRuns
    // reports goes into the file. The block size is passed in 16 bits, so a strip must stay below
    // 65536 bytes.
    Bytes packed(PackedCapacity(size));
    std::uint16_t length = 0;
    PackRuns(packed.data(), block.data(), static_cast<std::uint16_t>(size), length);
    file[10 + 2 * k] = static_cast<Byte>(length & 0xFF);
    file[11 + 2 * k] = static_cast<Byte>(length >> 8);
    file.insert(file.end(), packed.begin(), packed.begin() + length);
  }
  return file;
}

// Pixel bytes beyond the adapter's colours (a file not written by SaveScreen)
// show as LoadScreen shows them: by their low bits.
TEST(Scr2Png, ThePictureIsWhatLoadScreenShows) {
  for (const char* adapter : {"cga", "ega"}) {
    SCOPED_TRACE(adapter);
    ToolScratch dir;
    testing::WriteBytes(dir / "crafted.scr", CraftedScreenFile(*FindAdapter(adapter)));
    const auto result = RunTool(Scr2Png, {dir / "crafted.scr"});
    ASSERT_EQ(result.ExitStatus, 0) << result.Stderr;
    RgbImage png;
    ASSERT_TRUE(ReadPng(dir / "crafted.png", png));
    testing::StartAdapter(adapter);
    // LoadScreen takes no path, so the file is named through this global, after the adapter is
    // started.
    ScreenFileName = dir / "crafted.scr";
    LoadScreen();
    EXPECT_EQ(png.Pixels, FramebufferToRgb(Screen()).Pixels);
    CloseGraphMode();
  }
}

// Bytes after the last strip (a DOS end-of-file mark, padding) are not the
// picture's: the file gives the same picture as without them.
TEST(Scr2Png, BytesAfterTheLastStripAreIgnored) {
  ToolScratch dir;
  Bytes file = SavedScreenOf("ega", dir / "good.scr");
  ASSERT_EQ(RunTool(Scr2Png, {dir / "good.scr"}).ExitStatus, 0);
  file.push_back(0x1A);
  file.insert(file.end(), 100, 0);
  testing::WriteBytes(dir / "tail.scr", file);
  const auto result = RunTool(Scr2Png, {dir / "tail.scr"});
  ASSERT_EQ(result.ExitStatus, 0) << result.Stderr;
  RgbImage good, tail;
  ASSERT_TRUE(ReadPng(dir / "good.png", good));
  ASSERT_TRUE(ReadPng(dir / "tail.png", tail));
  EXPECT_EQ(tail.Pixels, good.Pixels);
}

// Damaged files of every kind: status 1, a message naming the file and what is
// wrong, and no picture.
TEST(Scr2Png, DamagedFilesAreRefusedWithAReason) {
  ToolScratch dir;
  const Bytes good = SavedScreenOf("ega", dir / "good.scr");
  // The cases below cut the file at byte 20 and change bytes up to offset 31, which needs a file
  // longer than that.
  ASSERT_GT(good.size(), 40u);
  // Every change is made to a new copy, so the cases do not add up.
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* Name;
    Bytes File;
    const char* Reason;
  };
  const Case cases[] = {
      {"empty", {}, "too short"},
      {"header cut", Bytes(good.begin(), good.begin() + 20), "too short"},
      {"tag length 4", with([](Bytes& b) { b[0] = 4; }), "IMAGE tag"},
      {"another tag", with([](Bytes& b) { b[1] = 'i'; }), "IMAGE tag"},
      {"unknown driver", with([](Bytes& b) { b[6] = 42; }), "driver 42 mode 1"},
      {"count too large", with([](Bytes& b) {
         // Offsets 10 and 11 are the length of strip 1, low byte first, so two 0xFF bytes read as
         // 65535.
         b[10] = 0xFF;
         b[11] = 0xFF;
       }),
       "strip 1 is said to be 65535"},
      {"count of 1", with([](Bytes& b) {
         // Offsets 12 and 13 are the length of strip 2.
         b[12] = 1;
         b[13] = 0;
       }),
       "strip 2 is said to be 1"},
      {"last strip cut", Bytes(good.begin(), good.end() - 3), "truncated"},
      {"strip bytes changed", with([](Bytes& b) {
         // Offset 30 is the first packed byte of strip 1. XOR with a nonzero value changes a byte
         // whatever it held, so the damage does not depend on the painted picture.
         b[30] ^= 0x55;
         b[31] ^= 0x55;
       }),
       "strip 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string in = dir / "bad.scr";
    const std::string out = dir / "bad.png";
    testing::WriteBytes(in, c.File);
    // All cases share one output name, so a picture left by an earlier case would be blamed on
    // this one.
    std::filesystem::remove(out);
    const auto result = RunTool(Scr2Png, {in, out});
    EXPECT_TRUE(result.Exited);
    EXPECT_EQ(result.ExitStatus, 1);
    // Searching backwards from position 0 can match only at the start, so nothing may be printed
    // before this prefix.
    EXPECT_EQ(result.Stderr.rfind("scr2png: " + in + ": ", 0), 0u) << result.Stderr;
    EXPECT_NE(result.Stderr.find(c.Reason), std::string::npos) << result.Stderr;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST(Scr2Png, NamesThatAreNoFileAndWrongCommandLines) {
  ToolScratch dir;
  std::filesystem::create_directory(dir / "folder.scr");
  struct Case {
    std::vector<std::string> Args;
    int Status;
    const char* Message;
  };
  // Status 1 is for files that cannot be read, 2 for a wrong command line. In the last case the
  // name has no .scr to replace, so the default output would be the input itself; same.png is
  // never created, so the refusal rests on the name alone.
  const Case cases[] = {
      {{dir / "folder.scr", dir / "out.png"}, 1, "is a directory"},
      {{dir / "missing.scr", dir / "out.png"}, 1, "No such file or directory"},
      {{}, 2, "usage: scr2png FILE.scr [OUT.png]"},
      {{"a", "b", "c"}, 2, "usage:"},
      {{dir / "same.png"}, 2, "would overwrite the file it is made from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    const auto result = RunTool(Scr2Png, c.Args);
    EXPECT_EQ(result.ExitStatus, c.Status);
    EXPECT_NE(result.Stderr.find(c.Message), std::string::npos) << result.Stderr;
  }
  // Both cases with status 1 name out.png, so one check after the loop covers them.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

TEST(Scr2Png, AnUnwritablePictureIsReported) {
  ToolScratch dir;
  SavedScreenOf("ega", dir / "plot.scr");
  // The input is good and only the output's directory is absent, so the message must name the
  // output path.
  const auto result = RunTool(Scr2Png, {dir / "plot.scr", dir / "no-such-dir/plot.png"});
  EXPECT_EQ(result.ExitStatus, 1);
  EXPECT_NE(result.Stderr.find("scr2png: " + dir / "no-such-dir/plot.png" + ": "),
            std::string::npos)
      << result.Stderr;
}

}  // namespace
}  // namespace lumaplot
