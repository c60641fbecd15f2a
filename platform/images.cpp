// Rectangle images: ImageSize, GetImage, PutImage.
//
// An image buffer is a 4-byte header, width and height as little-endian 16-bit
// numbers, then width * height colour indices, row by row from the top.
#include <algorithm>
#include <cstring>
#include <limits>

#include "lumaplot/platform/device_state.h"

namespace lumaplot {

using device::ClipRect;
using device::Coord;
using device::Graph;

namespace {

constexpr Coord MaxSide = std::numeric_limits<std::uint16_t>::max();

struct Block {
  Coord Left, Top, Width, Height;  // screen pixels
};

// The block between two corners (any order), or false when a side does not fit
// the header's 16 bits or the whole does not fit a 32-bit size.
bool BlockOf(int x1, int y1, int x2, int y2, Block* b) {
  const Coord left = std::min(x1, x2), top = std::min(y1, y2);
  const Coord w = Coord{std::max(x1, x2)} - left + 1, h = Coord{std::max(y1, y2)} - top + 1;
  if (w > MaxSide || h > MaxSide) return false;
  if (static_cast<std::uint64_t>(w * h) + ImageHeaderSize >
      std::numeric_limits<std::uint32_t>::max()) {
    return false;
  }
  *b = {device::ScreenX(left), device::ScreenY(top), w, h};
  return true;
}

void PutLittle16(std::uint8_t* p, Coord value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

Coord GetLittle16(const std::uint8_t* p) { return p[0] | (Coord{p[1]} << 8); }

// dst = op(dst, src) & mask, eight pixels at a time: every operation is
// bitwise, so it works on whole words as on single bytes.
template <typename Op>
void CombineRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, std::uint8_t mask,
                Op op) {
  const std::uint64_t wideMask = 0x0101010101010101ull * mask;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t d, s;
    std::memcpy(&d, dst + i, 8);
    std::memcpy(&s, src + i, 8);
    d = op(d, s) & wideMask;
    std::memcpy(dst + i, &d, 8);
  }
  for (; i < n; ++i) {
    dst[i] = static_cast<std::uint8_t>(op(std::uint64_t{dst[i]}, std::uint64_t{src[i]}) & mask);
  }
}

}  // namespace

std::uint32_t ImageSize(int x1, int y1, int x2, int y2) {
  Block b{};
  if (!BlockOf(x1, y1, x2, y2, &b)) return 0;
  return static_cast<std::uint32_t>(ImageHeaderSize + b.Width * b.Height);
}

void GetImage(int x1, int y1, int x2, int y2, void* bitmap) {
  Block b{};
  if (bitmap == nullptr || !BlockOf(x1, y1, x2, y2, &b)) {
    Graph.Result = GrError;
    return;
  }
  auto* out = static_cast<std::uint8_t*>(bitmap);
  PutLittle16(out, b.Width);
  PutLittle16(out + 2, b.Height);
  std::uint8_t* pixels = out + ImageHeaderSize;

  // Whatever lies off the screen reads as colour 0.
  const Coord sx0 = std::max<Coord>(b.Left, 0),
              sx1 = std::min<Coord>(b.Left + b.Width - 1, Graph.Fb.Width - 1);
  for (Coord r = 0; r < b.Height; ++r) {
    std::uint8_t* row = pixels + r * b.Width;
    const Coord y = b.Top + r;
    if (y < 0 || y >= Graph.Fb.Height || sx0 > sx1) {
      std::memset(row, 0, static_cast<std::size_t>(b.Width));
      continue;
    }
    const Coord before = sx0 - b.Left, inside = sx1 - sx0 + 1;
    std::memset(row, 0, static_cast<std::size_t>(before));
    std::memcpy(row + before, device::PixelAddress(sx0, y), static_cast<std::size_t>(inside));
    std::memset(row + before + inside, 0, static_cast<std::size_t>(b.Width - before - inside));
  }
}

void PutImage(int x, int y, const void* bitmap, int op) {
  if (bitmap == nullptr || op < CopyPut || op > NotPut) {
    Graph.Result = GrError;
    return;
  }
  const auto* in = static_cast<const std::uint8_t*>(bitmap);
  const Coord w = GetLittle16(in), h = GetLittle16(in + 2);
  const std::uint8_t* pixels = in + ImageHeaderSize;
  const Coord left = device::ScreenX(x), top = device::ScreenY(y);

  const ClipRect clip = device::CurrentClip();
  const Coord x0 = std::max(left, clip.X0), x1 = std::min(left + w - 1, clip.X1);
  const Coord y0 = std::max(top, clip.Y0), y1 = std::min(top + h - 1, clip.Y1);
  if (x0 > x1 || y0 > y1) return;
  device::CheckInside(x0, y0, "an image");
  device::CheckInside(x1, y1, "an image");

  const std::size_t n = static_cast<std::size_t>(x1 - x0 + 1);
  const std::uint8_t mask = static_cast<std::uint8_t>(Graph.Fb.MaxColor);
  for (Coord row = y0; row <= y1; ++row) {
    const std::uint8_t* src = pixels + (row - top) * w + (x0 - left);
    std::uint8_t* dst = device::PixelAddress(x0, row);
    switch (op) {
      case CopyPut:
        CombineRow(dst, src, n, mask, [](std::uint64_t, std::uint64_t s) { return s; });
        break;
      case XorPut:
        CombineRow(dst, src, n, mask, [](std::uint64_t d, std::uint64_t s) { return d ^ s; });
        break;
      case OrPut:
        CombineRow(dst, src, n, mask, [](std::uint64_t d, std::uint64_t s) { return d | s; });
        break;
      case AndPut:
        CombineRow(dst, src, n, mask, [](std::uint64_t d, std::uint64_t s) { return d & s; });
        break;
      default:
        CombineRow(dst, src, n, mask, [](std::uint64_t, std::uint64_t s) { return ~s; });
        break;
    }
  }
  device::RecordPixels(x0, y0, x1, y1);
}

}  // namespace lumaplot
