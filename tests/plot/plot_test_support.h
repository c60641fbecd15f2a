// Helpers of the plot engine's tests: host data reached through hooks of the
// test's own (a std::vector of columns, never a RealMatrix), hook call
// counters, ASCII pictures of framebuffer regions, and children for the
// paths that end the program.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/plot/data_hooks.h"
#include "lumaplot/plot/settings.h"
#include "support/child_process.h"
#include "support/png_reader.h"

namespace lumaplot::testing {

// [SECTION] Host data

// Columns of points, column c (from 1) is Cols[c - 1]; row r is Cols[c - 1][r - 1].
struct HostColumns {
  std::vector<std::vector<Real>> Cols;
};

inline std::int32_t HostColumnCount(const void* d) {
  return static_cast<std::int32_t>(static_cast<const HostColumns*>(d)->Cols.size());
}
inline std::int32_t HostRowCount(const void* d, std::int32_t col) {
  return static_cast<std::int32_t>(static_cast<const HostColumns*>(d)->Cols.at(col - 1).size());
}
inline Real HostElement(const void* d, std::int32_t row, std::int32_t col) {
  return static_cast<const HostColumns*>(d)->Cols.at(col - 1).at(row - 1);
}

inline void InstallHostHooks() {
  NColX = NColY = HostColumnCount;
  NRowX = NRowY = HostRowCount;
  GetMX = HostElement;
  GetMY = HostElement;
}

// One column per list.
inline HostColumns Columns(std::vector<std::vector<Real>> cols) {
  return HostColumns{std::move(cols)};
}

// The axes box and the value-to-pixel transformation, to compare before and after.
inline auto BoxAndScale() {
  return std::make_tuple(BoxLeft, BoxTop, BoxRight, BoxBottom, XLeft, YTop, XScale, YScale);
}

// [SECTION] Pictures

// The region's pixels as text, one line per row: '.' for colour 0, '#' for any
// other colour (or the colour's hex digit when hexDigits is set).
inline std::string AsciiRegion(int x1, int y1, int x2, int y2, bool hexDigits = false) {
  const Framebuffer& fb = Screen();
  std::string out;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      int c = 0;
      if (x >= 0 && y >= 0 && x < fb.Width && y < fb.Height)
        c = fb.Pixels[std::size_t(y) * fb.Width + x];
      out += c == 0 ? '.' : hexDigits ? "0123456789ABCDEF"[c & 15] : '#';
    }
    out += '\n';
  }
  return out;
}

// Joins picture rows written one string per line in the test source.
inline std::string Picture(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) (out += r) += '\n';
  return out;
}

inline int PixelAt(int x, int y) {
  const Framebuffer& fb = Screen();
  return fb.Pixels.at(std::size_t(y) * fb.Width + x);
}

// Number of pixels of the region that are not colour 0.
inline int CountSet(int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += PixelAt(x, y) != 0;
  return n;
}

// The screen as RGB, three bytes a pixel, row by row.
inline std::vector<std::uint8_t> ScreenRgb() {
  const Framebuffer& fb = Screen();
  std::vector<std::uint8_t> rgb;
  rgb.reserve(fb.Pixels.size() * 3);
  for (auto p : fb.Pixels) {
    const Rgb c = IndexToRgb(fb, p);
    rgb.insert(rgb.end(), {c.R, c.G, c.B});
  }
  return rgb;
}

// A PNG file as RGB; empty when it cannot be read.
inline std::vector<std::uint8_t> ReadPngRgb(const std::string& path, int& width, int& height) {
  RgbImage image;
  if (!ReadPng(path, image)) return {};
  width = image.Width;
  height = image.Height;
  return std::move(image.Pixels);
}

// [SECTION] Premature end

// RunInChild for a body that is meant to end the program (the end guard of
// support/end_guard.h is off in the child).
inline ChildResult RunEnding(const std::function<void()>& body, const std::string& input = "") {
  return RunInChild(body, input);
}

}  // namespace lumaplot::testing
