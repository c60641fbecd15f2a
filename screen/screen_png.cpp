#include "screen/screen_png.h"

#include <png.h>

#include <array>

#include "platform/framebuffer.h"

namespace lumaplot {
namespace {

bool Fail(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

}  // namespace

bool SaveScreenPng(const std::string& path, std::string* error) {
  if (path.empty()) return Fail(error, "no file name given for the PNG picture");
  const Framebuffer& fb = Screen();
  if (fb.Width <= 0 || fb.Height <= 0) {
    return Fail(error, "no screen to write: graphics mode has not been started");
  }
  // The screen is colour indices already: written as a palette picture of the
  // adapter's 16 or 2 colours (4 or 1 bits a pixel) there is no RGB copy to
  // make, and far fewer bytes to filter and compress (a third of the time).
  const int colors = fb.MaxColor + 1;   // the device keeps every pixel within them
  std::array<std::uint8_t, 256 * 3> colormap{};
  for (int i = 0; i < colors; ++i) {
    const Rgb c = IndexToRgb(fb, static_cast<std::uint8_t>(i));
    colormap[3 * i] = c.R;
    colormap[3 * i + 1] = c.G;
    colormap[3 * i + 2] = c.B;
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(fb.Width);
  png.height = static_cast<png_uint_32>(fb.Height);
  png.format = PNG_FORMAT_RGB_COLORMAP;
  png.colormap_entries = static_cast<png_uint_32>(colors);
  const bool ok = png_image_write_to_file(&png, path.c_str(), 0, fb.Pixels.data(), 0, colormap.data()) != 0;
  if (!ok) Fail(error, "cannot write " + path + ": " + png.message);
  png_image_free(&png);
  return ok;
}

}  // namespace lumaplot
