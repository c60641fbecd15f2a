// RGB pictures and their PNG files (libpng), for the tools that turn the
// library's files into pictures. (The screen's own PNG files, the snapshots
// and SaveScreenPng, are written by WriteScreenPng, platform/palette_png.h.)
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

}  // namespace lumaplot
