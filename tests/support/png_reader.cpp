/*
 * Reads a PNG with libpng's simplified interface in two steps: the header gives the size, then the
 * pixels fill a buffer made to fit.
 */
#include "support/png_reader.h"

#include <png.h>

namespace lumaplot::testing {

bool ReadPng(const std::string& path, RgbImage& image, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  const auto fail = [&] {
    if (error != nullptr) *error = "cannot read " + path + ": " + png.message;
    png_image_free(&png);
    return false;
  };
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return fail();
  // Must be set before the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
  png.format = PNG_FORMAT_RGB;
  image.Width = static_cast<int>(png.width);
  image.Height = static_cast<int>(png.height);
  image.Pixels.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.Pixels.data(), 0, nullptr) == 0) return fail();
  return true;
}

}  // namespace lumaplot::testing
