// The snapshots of the whole tour, every kind of plot screen there is, against
// the writer they were made with before (libpng's simplified API, zlib level
// 6): the same pixels, and files at most a tenth larger.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo_test_support.h"

namespace lumaplot::testing {
namespace {

// Carries one decoded picture from ReadPalette to OldWriter, which encodes it again. A non-empty
// Error means decoding failed and the other fields may be empty or incomplete.
struct PaletteImage {
  png_uint_32 Width = 0, Height = 0, Entries = 0;
  std::vector<std::uint8_t> Indices, Colormap;
  std::string Error;
};

PaletteImage ReadPalette(const std::string& file) {
  PaletteImage p;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&png, file.data(), file.size()) == 0) {
    p.Error = png.message;
    return p;
  }
  // The format has to be set after the header is read, which fills in the file's own, and before
  // the size macros below, which compute from it. One byte per pixel is then an index into RGB
  // triples.
  png.format = PNG_FORMAT_RGB_COLORMAP;
  p.Width = png.width;
  p.Height = png.height;
  p.Indices.resize(PNG_IMAGE_SIZE(png));
  p.Colormap.resize(PNG_IMAGE_COLORMAP_SIZE(png));
  if (png_image_finish_read(&png, nullptr, p.Indices.data(), 0, p.Colormap.data()) == 0)
    p.Error = png.message;
  // Taken only after the read has finished, because libpng then sets it to the number of entries
  // the colormap really uses.
  p.Entries = png.colormap_entries;
  png_image_free(&png);
  return p;
}

// What the old writer made of the same picture.
std::vector<std::uint8_t> OldWriter(const PaletteImage& p) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = p.Width;
  png.height = p.Height;
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = p.Entries;
  std::vector<std::uint8_t> file(1 << 20);
  // Goes in as the buffer's capacity, 1048576 bytes, and comes back as the bytes written. A failed
  // write makes it 0, so the caller gets an empty vector.
  png_alloc_size_t size = file.size();
  if (png_image_write_to_memory(&png, file.data(), &size, 0, p.Indices.data(), 0,
                                p.Colormap.data()) == 0)
    size = 0;
  png_image_free(&png);
  file.resize(size);
  return file;
}

TEST(TourSnapshots, KeepTheirPixelsAndStayWithinATenthOfTheOldSize) {
  for (const char* adapter : {"ega", "vga", "cga", "hercules"}) {
    SCOPED_TRACE(adapter);
    TourOptions options;
    options.Environment = {std::string("LUMAPLOT_ADAPTER=") + adapter};
    const TourRun run = RunPlotshow(std::string("png-") + adapter, options);
    ASSERT_TRUE(run.Result.Exited) << run.Describe();
    ASSERT_GE(run.SnapshotCount(), 30) << run.Describe();
    std::size_t newTotal = 0, oldTotal = 0;
    for (int k = 1; k <= run.SnapshotCount(); ++k) {
      SCOPED_TRACE(run.Snapshot(k).string());
      const std::string file = ReadFileBytes(run.Snapshot(k));
      const PaletteImage picture = ReadPalette(file);
      ASSERT_EQ(picture.Error, "");
      const std::string name = adapter;
      EXPECT_EQ(picture.Entries, name == "ega" || name == "vga" ? 16u : 2u);
      const std::vector<std::uint8_t> old = OldWriter(picture);
      ASSERT_FALSE(old.empty());
      // The old writer's file holds the very same picture.
      const PaletteImage again = ReadPalette(std::string(old.begin(), old.end()));
      EXPECT_EQ(again.Indices, picture.Indices);
      EXPECT_EQ(again.Colormap, picture.Colormap);
      EXPECT_LE(file.size() * 10, old.size() * 11) << file.size() << " against " << old.size();
      newTotal += file.size();
      oldTotal += old.size();
    }
    RecordProperty(std::string(adapter) + "_bytes_new", static_cast<int>(newTotal));
    RecordProperty(std::string(adapter) + "_bytes_old", static_cast<int>(oldTotal));
  }
}

}  // namespace
}  // namespace lumaplot::testing
