/*
 * Pictures are encoded whole in memory by libpng's simplified API and go to WritePictureFile only
 * if that worked, so a failed encoding leaves the target path alone. FramebufferToRgb turns colour
 * indices into the tightly packed RGB that WritePng requires.
 */
#include "lumaplot/platform/png_writer.h"

#include <png.h>

#include <array>

#include "lumaplot/platform/replace_file.h"

namespace lumaplot {
namespace {

void SetError(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string* error) {
  // libpng gets a bare pointer, so the size must match exactly: 2 by 2 pixels need 12 bytes. The
  // sign tests come first because a negative size would turn huge in the casts.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() !=
          static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 3) {
    SetError(error, "no picture to write");
    return false;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.Width);
  png.height = static_cast<png_uint_32>(image.Height);
  png.format = PNG_FORMAT_RGB;
  // Made in memory, then written whole.
  std::vector<std::uint8_t> file(PNG_IMAGE_PNG_SIZE_MAX(png));
  // Goes in as the buffer's capacity, comes back as the PNG's real length.
  png_alloc_size_t size = file.size();
  const bool made =
      png_image_write_to_memory(&png, file.data(), &size, 0, image.Pixels.data(), 0, nullptr) != 0;
  if (!made) SetError(error, "cannot write " + path + ": " + png.message);
  png_image_free(&png);
  return made && WritePictureFile(path, file.data(), size, error);
}

RgbImage FramebufferToRgb(const Framebuffer& fb) {
  RgbImage image;
  image.Width = fb.Width;
  image.Height = fb.Height;
  // One entry for every possible byte, so no index can fall outside, and IndexToRgb runs 256 times
  // instead of once per pixel.
  std::array<Rgb, 256> colors{};
  for (int i = 0; i < 256; ++i)
    colors[static_cast<std::size_t>(i)] = IndexToRgb(fb, static_cast<std::uint8_t>(i));
  image.Pixels.resize(fb.Pixels.size() * 3);
  std::uint8_t* out = image.Pixels.data();
  for (const std::uint8_t index : fb.Pixels) {
    const Rgb& c = colors[index];
    *out++ = c.R;
    *out++ = c.G;
    *out++ = c.B;
  }
  return image;
}

}  // namespace lumaplot
