// Helpers of the screen-file, editor and printing tests: graphics mode on a
// chosen adapter, pictures that show any change, status-line checks against a
// reference drawing, and scratch directories and files.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/platform/graph.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/status_line.h"
#include "support/framebuffer_compare.h"
#include "support/png_reader.h"

namespace lumaplot::testing {

using Bytes = std::vector<Byte>;

inline void StartGraphics(const char* adapter = "ega") {
  ::setenv("LUMAPLOT_ADAPTER", adapter, 1);
  InitGraphMode();
}

// Every pixel gets a colour from its position and a seed, in short runs, so
// that packing has both runs and noise and any moved pixel shows.
inline void PaintPicture(int seed) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), ClipOn);
  for (int y = 0; y <= GetMaxY(); ++y) {
    for (int x = 0; x <= GetMaxX(); ++x) {
      const int run = (x / (1 + (y + seed) % 7)) * 31 + y * 17 + seed * 13;
      PutPixel(x, y, (run ^ (run >> 3)) % (GetMaxColor() + 1));
    }
  }
}

// The pixels of rows y1..y2, for comparing parts of the screen.
inline Bytes Rows(int y1, int y2) {
  const Framebuffer& fb = Screen();
  return Bytes(fb.Pixels.begin() + static_cast<std::ptrdiff_t>(y1) * fb.Width,
               fb.Pixels.begin() + static_cast<std::ptrdiff_t>(y2 + 1) * fb.Width);
}
inline Bytes PictureRows() { return Rows(0, PlotBottom); }
inline Bytes StatusRows() { return Rows(PlotBottom + 1, GetMaxY()); }

// The status line as it is, compared with `draw` drawn over it: the screen is
// left showing the reference.
template <typename Draw>
::testing::AssertionResult StatusLineIs(Draw draw, const std::string& what) {
  const Bytes actual = StatusRows();
  draw();
  if (StatusRows() == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the status line does not show " << what;
}

inline ::testing::AssertionResult StatusShows(const std::string& line, Byte attr) {
  return StatusLineIs([&] { StatusMessage(1, line, attr); }, "'" + line + "'");
}

// A fresh directory under the test's working directory, named relative to it
// (so that file names in messages stay short), removed at the end.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = "scratch-XXXXXX";
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }
  // The names in the directory, to see that nothing was left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      names.push_back(e.path().filename());
    return names;
  }

 private:
  std::string path_;
};

// Where the fixtures of these tests live: LUMAPLOT_TEST_DATA, else data/ beside
// this file.
inline std::string TestDataDir() {
  const char* env = std::getenv("LUMAPLOT_TEST_DATA");
  if (env != nullptr && *env != '\0') return env;
  return (std::filesystem::path(__FILE__).parent_path() / "data").string();
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::uint16_t Little16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
inline void SetLittle16(Bytes& b, std::size_t at, std::uint16_t v) {
  b.at(at) = static_cast<Byte>(v & 0xFF);
  b.at(at + 1) = static_cast<Byte>(v >> 8);
}

// [SECTION] The printout

inline constexpr int EgaBands = 43;

// The column bytes of a band as the printout defines them, straight from the
// framebuffer: bit 7 the top row, rows below PlotBottom blank.
inline Bytes ExpectedColumns(int band) {
  const Framebuffer& fb = Screen();
  Bytes columns(static_cast<std::size_t>(fb.Width), 0);
  for (int x = 0; x < fb.Width; ++x) {
    for (int row = 0; row < 8; ++row) {
      const int y = band * 8 + row;
      if (y <= PlotBottom && fb.Pixels[static_cast<std::size_t>(y) * fb.Width + x] != 0) {
        columns[static_cast<std::size_t>(x)] |= static_cast<Byte>(0x80 >> row);
      }
    }
  }
  return columns;
}

struct PrintJob {
  int Passes = 1;
  Byte Mode = 6;
  bool Invert = false;
  int Bands = EgaBands;  // bands sent
  bool Closed = true;    // the closing ESC "2" was sent
};

inline Bytes ExpectedStream(const PrintJob& job) {
  Bytes out{27, '3', 24};
  const int count = GetMaxX() + 1;
  for (int band = 0; band < job.Bands; ++band) {
    const Bytes columns = ExpectedColumns(band);
    for (int pass = 0; pass < job.Passes; ++pass) {
      if (job.Mode == 1) {
        out.insert(out.end(), {27, 'L'});
      } else {
        out.insert(out.end(), {27, '*', job.Mode});
      }
      out.insert(out.end(), {static_cast<Byte>(count % 256), static_cast<Byte>(count / 256)});
      for (Byte c : columns) out.push_back(job.Invert ? static_cast<Byte>(~c) : c);
      out.push_back(13);
    }
    out.push_back(10);
  }
  if (job.Closed) out.insert(out.end(), {27, '2'});
  return out;
}

// A PNG file's pixels as RGB, row by row; empty when it cannot be read.
struct RgbPicture {
  int Width = 0, Height = 0;
  std::vector<Rgb> Pixels;
  Rgb At(int x, int y) const { return Pixels.at(static_cast<std::size_t>(y) * Width + x); }
};

inline RgbPicture ReadPng(const std::string& path) {
  RgbPicture picture;
  RgbImage image;
  if (!ReadPng(path, image)) return picture;
  picture.Width = image.Width;
  picture.Height = image.Height;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) picture.Pixels.push_back(image.At(x, y));
  return picture;
}

}  // namespace lumaplot::testing
