// LoadScreen on a headless EGA screen, with scr2png's reader as the oracle.
// Input: a mode byte, then
//   even mode: the bytes of a file. A file the reader takes as an EGA screen is
//              put on the screen exactly as the reader decodes it; any other
//              file leaves the picture as it was.
//   odd mode:  pixels (repeated to fill the screen), packed into a sound file
//              with PackRuns: LoadScreen shows exactly those pixels. Mutations
//              of a whole file almost never stay sound, so this is how the
//              loading of every kind of picture gets fuzzed.
#include <algorithm>
#include <iterator>
#include <vector>

#include "fuzz_support.h"
#include "lumaplot/platform/framebuffer.h"
#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/run_length.h"
#include "lumaplot/screen/status_line.h"
#include "screen_image_reader.h"

using namespace lumaplot;

namespace {

std::vector<Byte> Rows(int y1, int y2) {
  const Framebuffer& fb = Screen();
  return std::vector<Byte>(fb.Pixels.begin() + static_cast<std::ptrdiff_t>(y1) * fb.Width,
                           fb.Pixels.begin() + static_cast<std::ptrdiff_t>(y2 + 1) * fb.Width);
}

// A sound screen image file of the current screen's size holding `pixels`
// (repeated), and the picture it holds.
std::vector<std::uint8_t> PackedFile(const std::uint8_t* pixels, std::size_t n,
                                     std::vector<Byte>& picture) {
  const int width = GetMaxX() + 1;
  const int rows = (GetMaxY() + 1) / ImageStrips;
  const std::size_t size = ImageHeaderSize + static_cast<std::size_t>(width) * rows;
  std::vector<std::uint8_t> file(ImageFileHeaderSize, 0);
  const std::uint8_t header[] = {
      5, 'I', 'M', 'A', 'G', 'E', static_cast<Byte>(GraphDriver), 0, static_cast<Byte>(GraphMode),
      0};
  std::copy(std::begin(header), std::end(header), file.begin());
  std::vector<Byte> block(size);
  std::vector<Byte> packed(PackedCapacity(size));
  std::size_t next = 0;
  for (int k = 0; k < ImageStrips; ++k) {
    block[0] = static_cast<Byte>(width & 0xFF);
    block[1] = static_cast<Byte>(width >> 8);
    block[2] = static_cast<Byte>(rows);
    block[3] = 0;
    for (std::size_t i = ImageHeaderSize; i < size; ++i) {
      block[i] = n == 0 ? 0 : pixels[next++ % n];
      picture.push_back(block[i] & static_cast<Byte>(GetMaxColor()));
    }
    std::uint16_t length = 0;
    PackRuns(packed.data(), block.data(), static_cast<std::uint16_t>(size), length);
    file[10 + 2 * k] = static_cast<std::uint8_t>(length & 0xFF);
    file[11 + 2 * k] = static_cast<std::uint8_t>(length >> 8);
    file.insert(file.end(), packed.begin(), packed.begin() + length);
  }
  return file;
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
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  ++data;
  --size;
  const int stored = (GetMaxY() + 1) / ImageStrips * ImageStrips;
  if (mode % 2 == 1) {
    std::vector<Byte> picture;
    const std::vector<std::uint8_t> file = PackedFile(data, size, picture);
    fuzz::WriteScratch(ScreenFileName, file.data(), file.size());
    LoadScreen();
    if (Rows(0, stored - 1) != picture)
      fuzz::Finding("LoadScreen does not show the picture of a sound file");
    return 0;
  }
  fuzz::WriteScratch(ScreenFileName, data, size);
  tools::SavedScreen expected;
  std::string why;
  const bool valid =
      tools::DecodeScreenImage(std::vector<std::uint8_t>(data, data + size), expected, why) &&
      expected.Adapter->Driver == GraphDriver && expected.Adapter->Mode == GraphMode;
  const std::vector<Byte> before = Rows(0, PlotBottom);
  LoadScreen();
  if (valid) {
    // Every stored row, the status line's included; the rows below the last strip keep what they
    // had.
    const std::vector<Byte> want(
        expected.Picture.Pixels.begin(),
        expected.Picture.Pixels.begin() + static_cast<std::ptrdiff_t>(stored) * (GetMaxX() + 1));
    if (Rows(0, stored - 1) != want)
      fuzz::Finding("LoadScreen put another picture than the file holds");
  } else if (Rows(0, PlotBottom) != before) {
    fuzz::Finding("a refused screen image file changed the picture");
  }
  return 0;
}
