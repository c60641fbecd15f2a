// Reading PNG files back, for the tests that compare pictures: snapshots,
// SaveScreenPng's files and the tools' output.
#pragma once

#include <string>

#include "lumaplot/platform/png_writer.h"

namespace lumaplot::testing {

// Reads any PNG as 8-bit RGB (palette, grey and alpha are converted). False
// with a reason on failure.
bool ReadPng(const std::string& path, RgbImage& image, std::string* error = nullptr);

}  // namespace lumaplot::testing
