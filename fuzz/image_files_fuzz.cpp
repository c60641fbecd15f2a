// LoadScreen on any bytes, on a headless EGA screen, against scr2png's reader
// as the oracle: a file the reader takes as an EGA screen is put on the screen
// exactly as the reader decodes it; any other file leaves the picture as it was.
#include <vector>

#include "fuzz_support.h"
#include "platform/framebuffer.h"
#include "plot/settings.h"
#include "screen/image_files.h"
#include "screen/status_line.h"
#include "screen_image_reader.h"

using namespace lumaplot;

namespace {

std::vector<Byte> Rows(int y1, int y2) {
  const Framebuffer& fb = Screen();
  return std::vector<Byte>(fb.Pixels.begin() + static_cast<std::ptrdiff_t>(y1) * fb.Width,
                           fb.Pixels.begin() + static_cast<std::ptrdiff_t>(y2 + 1) * fb.Width);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  InitGraphMode();
  SetColor(14);
  Line(0, 0, GetMaxX(), PlotBottom);
  ScreenFileName = fuzz::ScratchPath("in.scr");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteScratch(ScreenFileName, data, size);
  tools::SavedScreen expected;
  std::string why;
  const bool valid = tools::DecodeScreenImage(std::vector<std::uint8_t>(data, data + size), expected, why) &&
                     expected.Adapter->Driver == GraphDriver && expected.Adapter->Mode == GraphMode;
  const std::vector<Byte> before = Rows(0, PlotBottom);
  LoadScreen();
  if (valid) {
    // Every stored row, the status line's included; the rows below the last strip keep what they had.
    const int stored = (GetMaxY() + 1) / 10 * 10;
    const std::vector<Byte> want(expected.Picture.Pixels.begin(),
                                 expected.Picture.Pixels.begin() + static_cast<std::ptrdiff_t>(stored) * (GetMaxX() + 1));
    if (Rows(0, stored - 1) != want) fuzz::Finding("LoadScreen put another picture than the file holds");
  } else if (Rows(0, PlotBottom) != before) {
    fuzz::Finding("a refused screen image file changed the picture");
  }
  return 0;
}
