/*
 * Decodes a saved screen in two passes over its strips. The first checks the header, finds the
 * adapter and adds up the strip sizes, so that a truncated file is refused before anything is
 * unpacked. The second unpacks each strip into a reused block, checks its dimensions and appends
 * its rows to the picture. The adapter found from the header fixes the strip size, picture size
 * and colour mask used throughout.
 */
#include "screen_image_reader.h"

#include <array>
#include <cstring>

#include "lumaplot/plot/settings.h"
#include "lumaplot/screen/image_files.h"
#include "lumaplot/screen/run_length.h"

namespace lumaplot::tools {
namespace {

constexpr std::array<const char*, 4> AdapterNames = {"ega", "vga", "cga", "hercules"};

// Low byte first, whatever the host's byte order or the pointer's alignment: bytes 0x40 0x01 give
// 0x0140, which is 320.
std::uint16_t Little16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Driver and mode must both match; null means that none of the four adapters fits.
const AdapterInfo* AdapterOf(int driver, int mode) {
  for (const char* name : AdapterNames) {
    const AdapterInfo* a = FindAdapter(name);
    if (a != nullptr && a->Driver == driver && a->Mode == mode) return a;
  }
  return nullptr;
}

bool Fail(std::string& why, const std::string& text) {
  why = text;
  return false;
}

}  // namespace

bool DecodeScreenImage(const std::vector<std::uint8_t>& file, SavedScreen& screen,
                       std::string& why) {
  if (file.size() < ImageFileHeaderSize) {
    return Fail(why, "is too short for a screen image file (" + std::to_string(file.size()) +
                         " bytes, the header alone is 30)");
  }
  const std::uint8_t* header = file.data();
  if (header[0] != 5 || std::memcmp(header + 1, ImageTag, 5) != 0) {
    return Fail(why, "is not a screen image file (it does not start with the IMAGE tag)");
  }
  // The step through int16_t keeps the sign: bytes FF FF read as -1, not 65535.
  const int driver = static_cast<std::int16_t>(Little16(header + 6));
  const int mode = static_cast<std::int16_t>(Little16(header + 8));
  const AdapterInfo* adapter = AdapterOf(driver, mode);
  if (adapter == nullptr) {
    return Fail(why, "was saved on graphics driver " + std::to_string(driver) + " mode " +
                         std::to_string(mode) + ", which is none of ega, vga, cga, hercules");
  }

  // Whole rows only: with ten strips a height of 348 gives 34 rows each and leaves the last 8 rows
  // at the zero fill.
  const int rows = adapter->Height / ImageStrips;
  const std::size_t stripSize = ImageHeaderSize + static_cast<std::size_t>(adapter->Width) * rows;
  std::size_t offset = ImageFileHeaderSize;
  std::array<std::size_t, ImageStrips> counts{};
  for (int k = 0; k < ImageStrips; ++k) {
    counts[static_cast<std::size_t>(k)] = Little16(header + 10 + 2 * k);
    if (counts[static_cast<std::size_t>(k)] < 2 ||
        counts[static_cast<std::size_t>(k)] > PackedCapacity(stripSize)) {
      return Fail(why, "is damaged: strip " + std::to_string(k + 1) + " is said to be " +
                           std::to_string(counts[static_cast<std::size_t>(k)]) +
                           " packed bytes, no strip of this screen can be");
    }
    offset += counts[static_cast<std::size_t>(k)];
  }
  // This also keeps the copies in the second loop inside the file, since they walk the same counts
  // from the same start.
  if (offset > file.size()) {
    return Fail(why, "is truncated: its strips need " + std::to_string(offset) +
                         " bytes, the file has " + std::to_string(file.size()));
  }
  // Bytes after the last strip (an end-of-file mark, padding) are not looked at,
  // as LoadScreen does not look at them.

  Framebuffer& fb = screen.Picture;
  fb.Width = adapter->Width;
  fb.Height = adapter->Height;
  fb.Pixels.assign(static_cast<std::size_t>(fb.Width) * static_cast<std::size_t>(fb.Height), 0);
  std::copy(EgaPalette.begin(), EgaPalette.end(), fb.Palette.begin());
  fb.MaxColor = adapter->Colors - 1;
  // From here on screen is partly filled even if a later strip fails, so callers may use it only
  // after a true result.
  screen.Adapter = adapter;

  // The unpacker writes its marker over the last packed byte: it gets a copy.
  std::vector<std::uint8_t> packed;
  std::vector<std::uint8_t> block(stripSize);
  offset = ImageFileHeaderSize;
  for (int k = 0; k < ImageStrips; ++k) {
    const std::size_t count = counts[static_cast<std::size_t>(k)];
    packed.assign(file.begin() + static_cast<std::ptrdiff_t>(offset),
                  file.begin() + static_cast<std::ptrdiff_t>(offset + count));
    offset += count;
    std::size_t length = 0;
    // The length must match exactly: block is reused, and a short strip would leave the previous
    // strip's pixels in its tail.
    if (!UnpackRuns(packed.data(), block.data(), static_cast<std::uint16_t>(count), block.size(),
                    length) ||
        length != stripSize) {
      return Fail(why, "is damaged: strip " + std::to_string(k + 1) +
                           " does not unpack to one strip of the screen");
    }
    // The length alone cannot tell shapes apart, as 320 x 20 and 640 x 10 both hold 6400 pixels,
    // so the width and row count at the start of the block are compared too.
    if (Little16(block.data()) != adapter->Width || Little16(block.data() + 2) != rows) {
      return Fail(why,
                  "is damaged: strip " + std::to_string(k + 1) + " is an image of another size");
    }
    // As PutImage does when the file is loaded: a byte is a colour of the
    // adapter by its low bits only.
    std::uint8_t* out = fb.Pixels.data() + static_cast<std::size_t>(k) * rows * fb.Width;
    // MaxColor serves as a bit mask, which relies on the colour count being a power of two: with 2
    // colours the mask is 1, and a byte of 6 becomes 0 while 7 becomes 1.
    const std::uint8_t mask = static_cast<std::uint8_t>(fb.MaxColor);
    for (std::size_t i = ImageHeaderSize; i < stripSize; ++i) *out++ = block[i] & mask;
  }
  return true;
}

}  // namespace lumaplot::tools
