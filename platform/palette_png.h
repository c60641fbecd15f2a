// The screen as a PNG file: a palette picture of the adapter's 16 or 2
// colours, straight from the colour indices (4 or 1 bits a pixel, no filter),
// its chunks built here and its pixels compressed by libdeflate where the
// build has it, else by zlib's run-length strategy. The snapshots of the
// headless display and SaveScreenPng both come from here.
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

// libdeflate, when the build has it, at the fastest level whose files stay
// within a tenth of the old writer's (zlib level 6) on plot screens: level 4
// (greedy matching; level 5's lazy matching costs a fifth more time for files
// about 2 % smaller), or level 6 for two-colour screens, for pictures with
// many rows that repeat one two to eight rows up but not the one just above
// (hatched bars, patterned fills), whose long matches only level 6's search
// finds, and for mostly empty screens (most rows repeat the one above).
// Without libdeflate, zlib's run-length strategy.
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
