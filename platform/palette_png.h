// The screen as a PNG file: a palette picture of the adapter's 16 or 2
// colours, straight from the colour indices (4 or 1 bits a pixel, no filter),
// its chunks built here and its pixels compressed by our own deflate for
// screen rows. The snapshots of the headless display and SaveScreenPng both
// come from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lumaplot/platform/framebuffer.h"

namespace lumaplot {

// Appends the zlib stream of the rows at in (rowCount rows of rowBytes bytes,
// filter byte included) to out; false when it cannot.
using PngCompressor = bool (*)(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                               std::vector<std::uint8_t>& out);

// Our own deflate for screen rows (row_deflate.h), which also searches two to
// eight rows up in pictures with many rows that repeat one there but not the
// one just above (hatched bars, patterned fills). Its files stay within a
// tenth of the old writer's (zlib level 6) on every plot screen.
bool CompressPngPixels(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                       std::vector<std::uint8_t>& out);

// zlib with Z_RLE: fast, but about 1.7 times the size on plot screens.
bool CompressPngPixelsZlibRle(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                              std::vector<std::uint8_t>& out);

// The whole PNG file of fb (signature, IHDR, sRGB, PLTE, IDAT, IEND) in out,
// replacing what it held; false when the compressor fails or fb is empty.
bool EncodeScreenPng(const Framebuffer& fb, std::vector<std::uint8_t>& out,
                     PngCompressor compress = CompressPngPixels);

// Writes the current screen as a PNG file (see WritePictureFile for how it lands);
// false with a reason on failure.
bool WriteScreenPng(const std::string& path, std::string* error = nullptr);

}  // namespace lumaplot
