// RGB PNG files of pictures (libpng), for the tools, and a reader for the
// tests and tools that compare pictures. The screen's own PNG files
// (snapshots, SaveScreenPng) come from palette_png.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"

namespace lumaplot {

struct RgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width * Height * 3 bytes (R, G, B), row by row

  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                           static_cast<std::size_t>(x)) *
                          3;
    return Rgb{Pixels[i], Pixels[i + 1], Pixels[i + 2]};
  }
};

// Writes an 8-bit RGB PNG. False with a reason on failure.
bool WritePng(const std::string& path, const RgbImage& image, std::string* error = nullptr);

// The framebuffer in RGB, its colour indices turned through IndexToRgb.
RgbImage FramebufferToRgb(const Framebuffer& fb);

// Reads any PNG as 8-bit RGB (palette, grey and alpha are converted).
bool ReadPng(const std::string& path, RgbImage& image, std::string* error = nullptr);

}  // namespace lumaplot
