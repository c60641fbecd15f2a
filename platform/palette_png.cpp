#include "lumaplot/platform/palette_png.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lumaplot/platform/replace_file.h"
#include "lumaplot/platform/row_deflate.h"
#include "lumaplot/platform/scratch.h"

#if LUMAPLOT_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace lumaplot {
namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v >> 24),
                                 static_cast<std::uint8_t>(v >> 16),
                                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  out.insert(out.end(), bytes, bytes + 4);
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
#if LUMAPLOT_HAVE_LIBDEFLATE
  return libdeflate_crc32(0, p, n);
#else
  return static_cast<std::uint32_t>(::crc32(0, p, static_cast<uInt>(n)));
#endif
}

// A chunk is its length, type, data and the CRC of type and data. Begin
// writes the first two, End the length (now known) and the CRC.
std::size_t BeginChunk(std::vector<std::uint8_t>& out, const char* type) {
  const std::size_t start = out.size();
  Put32(out, 0);
  out.insert(out.end(), type, type + 4);
  return start;
}

void EndChunk(std::vector<std::uint8_t>& out, std::size_t start) {
  const std::size_t length = out.size() - start - 8;
  for (int i = 0; i < 4; ++i) {
    out[start + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  }
  Put32(out, Crc32(out.data() + start + 4, length + 4));
}

// One row of colour indices at Depth bits a pixel, leftmost pixel in the
// high bits, the last byte padded with zeros.
template <int Depth>
void PackRow(const std::uint8_t* pixels, int width, std::uint8_t* row) {
  constexpr int PerByte = 8 / Depth;
  constexpr unsigned Mask = (1u << Depth) - 1;
  const int whole = width / PerByte;
  if constexpr (Depth == 4) {  // the 16-colour adapters
    int i = 0;
#if defined(__SSE2__)
    // Thirty-two pixels a step: in each 16-bit lane the pair's first index
    // moves up a nibble and the second down a byte, and the lanes of two
    // registers close up into sixteen bytes.
    const __m128i low = _mm_set1_epi16(0x000F);
    const auto pairs = [low](__m128i v) {
      return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low), 4),
                          _mm_and_si128(_mm_srli_epi16(v, 8), low));
    };
    for (; i + 16 <= whole; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 2 * i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 2 * i + 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(pairs(a), pairs(b)));
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      // Eight pixels a word (the compiler does not vectorise the byte loop at
      // -O2): each pair of indices becomes one byte in its 16-bit lane, and the
      // lanes are closed up.
      for (; i + 4 <= whole; i += 4) {
        std::uint64_t v;
        std::memcpy(&v, pixels + 2 * i, 8);
        v = ((v & 0x000F000F000F000Fu) << 4) | ((v >> 8) & 0x000F000F000F000Fu);
        v = (v | (v >> 8)) & 0x0000FFFF0000FFFFu;
        const auto packed = static_cast<std::uint32_t>(v | (v >> 16));
        std::memcpy(row + i, &packed, 4);
      }
    }
    for (; i < whole; ++i)
      row[i] = static_cast<std::uint8_t>((pixels[2 * i] << 4) | (pixels[2 * i + 1] & 15));
  } else {
    for (int i = 0; i < whole; ++i) {
      unsigned v = 0;
      for (int k = 0; k < PerByte; ++k) v = (v << Depth) | (pixels[i * PerByte + k] & Mask);
      row[i] = static_cast<std::uint8_t>(v);
    }
  }
  if (whole * PerByte < width) {
    unsigned v = 0;
    for (int k = 0; k < PerByte; ++k) {
      const int x = whole * PerByte + k;
      v = (v << Depth) | (x < width ? pixels[x] & Mask : 0u);
    }
    row[whole] = static_cast<std::uint8_t>(v);
  }
}

int BitDepthFor(int colors) {
  if (colors <= 2) return 1;
  if (colors <= 4) return 2;
  if (colors <= 16) return 4;
  return 8;
}

}  // namespace

bool CompressPngPixelsZlibRle(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                              std::vector<std::uint8_t>& out) {
  const std::size_t size = rowBytes * rowCount;
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return false;
  const std::size_t start = out.size();
  out.resize(start + deflateBound(&z, static_cast<uLong>(size)));
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(size);
  z.next_out = out.data() + start;
  z.avail_out = static_cast<uInt>(out.size() - start);
  const bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
  out.resize(start + (ok ? z.total_out : 0));
  deflateEnd(&z);
  return ok;
}

namespace {

// Rows that differ from the row above but repeat one 2 to 8 rows up: the
// mark of a fill pattern, cheap to find (most rows equal the row above or
// differ from each candidate within a few bytes).
std::size_t RowsRepeatingFurtherUp(const std::uint8_t* rows, std::size_t rowBytes,
                                   std::size_t rowCount) {
  std::size_t n = 0;
  for (std::size_t y = 1; y < rowCount; ++y) {
    const std::uint8_t* row = rows + y * rowBytes;
    if (std::memcmp(row, row - rowBytes, rowBytes) == 0) continue;
    for (std::size_t up = 2; up <= 8 && up <= y; ++up) {
      if (std::memcmp(row, row - up * rowBytes, rowBytes) == 0) {
        ++n;
        break;
      }
    }
  }
  return n;
}

}  // namespace

bool CompressPngPixels(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                       std::vector<std::uint8_t>& out) {
  const bool patterned = RowsRepeatingFurtherUp(in, rowBytes, rowCount) * 16 > rowCount;
  return DeflateRows(in, rowBytes, rowCount, out,
                     patterned ? RowSearch::AlsoRowsFurtherUp : RowSearch::Near);
}

bool EncodeScreenPng(const Framebuffer& fb, std::vector<std::uint8_t>& out,
                     PngCompressor compress) {
  out.clear();
  if (fb.Width <= 0 || fb.Height <= 0 ||
      fb.Pixels.size() != static_cast<std::size_t>(fb.Width) * static_cast<std::size_t>(fb.Height))
    return false;
  const int colors = fb.MaxColor + 1;  // the device keeps every pixel within them
  const int depth = BitDepthFor(colors);

  // Rows of filter type 0 (none) and packed indices: on pictures of a few
  // flat colours the filters only cost time.
  const std::size_t rowBytes = (static_cast<std::size_t>(fb.Width) * depth + 7) / 8;
  static Scratch rows;  // kept: no allocation per snapshot
  std::uint8_t* const raw = rows.Get((rowBytes + 1) * static_cast<std::size_t>(fb.Height));
  for (int y = 0; y < fb.Height; ++y) {
    std::uint8_t* row = raw + static_cast<std::size_t>(y) * (rowBytes + 1);
    const std::uint8_t* pixels = fb.Pixels.data() + static_cast<std::size_t>(y) * fb.Width;
    row[0] = 0;
    switch (depth) {
      case 1:
        PackRow<1>(pixels, fb.Width, row + 1);
        break;
      case 2:
        PackRow<2>(pixels, fb.Width, row + 1);
        break;
      case 4:
        PackRow<4>(pixels, fb.Width, row + 1);
        break;
      default:
        std::memcpy(row + 1, pixels, static_cast<std::size_t>(fb.Width));
    }
  }

  static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), Signature, Signature + 8);

  std::size_t chunk = BeginChunk(out, "IHDR");
  Put32(out, static_cast<std::uint32_t>(fb.Width));
  Put32(out, static_cast<std::uint32_t>(fb.Height));
  // Bit depth, colour type 3 (palette), deflate, adaptive filtering, no interlace.
  const std::uint8_t header[5] = {static_cast<std::uint8_t>(depth), 3, 0, 0, 0};
  out.insert(out.end(), header, header + 5);
  EndChunk(out, chunk);

  chunk = BeginChunk(out, "sRGB");
  out.push_back(0);  // perceptual rendering intent
  EndChunk(out, chunk);

  chunk = BeginChunk(out, "PLTE");
  for (int i = 0; i < colors; ++i) {
    const Rgb c = IndexToRgb(fb, static_cast<std::uint8_t>(i));
    out.push_back(c.R);
    out.push_back(c.G);
    out.push_back(c.B);
  }
  EndChunk(out, chunk);

  chunk = BeginChunk(out, "IDAT");
  if (!compress(raw, rowBytes + 1, static_cast<std::size_t>(fb.Height), out)) {
    out.clear();
    return false;
  }
  EndChunk(out, chunk);

  chunk = BeginChunk(out, "IEND");
  EndChunk(out, chunk);
  return true;
}

bool WriteScreenPng(const std::string& path, std::string* error) {
  const Framebuffer& fb = Screen();
  if (fb.Width <= 0 || fb.Height <= 0) {
    if (error != nullptr) *error = "no screen to write: graphics mode has not been started";
    return false;
  }
  static std::vector<std::uint8_t> file;  // kept, like the rows
  if (!EncodeScreenPng(fb, file)) {
    if (error != nullptr) *error = "cannot write " + path + ": the picture cannot be compressed";
    return false;
  }
  return WritePictureFile(path, file.data(), file.size(), error);
}

}  // namespace lumaplot
