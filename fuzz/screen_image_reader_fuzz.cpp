// scr2png's reader on any bytes: it refuses with a reason or gives a whole
// screen of one of the four adapters.
#include "fuzz_support.h"
#include "screen_image_reader.h"

using namespace lumaplot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  tools::SavedScreen screen;
  std::string why;
  if (!tools::DecodeScreenImage(file, screen, why)) {
    if (why.empty()) fuzz::Finding("a refused screen image file without a reason");
    return 0;
  }
  const Framebuffer& fb = screen.Picture;
  if (screen.Adapter == nullptr || fb.Width != screen.Adapter->Width ||
      fb.Height != screen.Adapter->Height ||
      fb.Pixels.size() != static_cast<std::size_t>(fb.Width) * fb.Height) {
    fuzz::Finding("a decoded screen is not the size of its adapter");
  }
  return 0;
}
