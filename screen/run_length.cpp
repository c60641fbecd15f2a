#include "lumaplot/screen/run_length.h"

#include <cstring>

namespace lumaplot {

void PackRuns(Byte* dst, Byte* src, std::uint16_t n, std::uint16_t& packedLength) {
  if (n < 2) {
    if (n == 1) dst[0] = src[0];
    packedLength = n;
    return;
  }
  const std::size_t last = n - 1u;
  const Byte kept = src[last];
  src[last] = RunMarker(src[last - 1]);
  // Reading at i, writing at j. The marker stops every comparison at the last
  // position, so no read passes it.
  std::size_t i = 0;
  std::size_t j = 0;
  do {
    dst[j++] = src[i++];
    if (src[i] == src[i - 1]) {
      Byte count = 1;
      while (src[i + 1] == src[i] && count < 255) {
        ++count;
        ++i;
      }
      dst[j] = dst[j - 1];
      dst[j + 1] = count;
      j += 2;
      ++i;
    }
  } while (i < last);
  dst[j++] = kept;
  packedLength = static_cast<std::uint16_t>(j);
}

bool UnpackRuns(Byte* src, Byte* dst, std::uint16_t packedLength, std::size_t capacity,
                std::size_t& unpackedLength) {
  unpackedLength = 0;
  if (packedLength < 2) {
    if (packedLength == 1) {
      if (capacity < 1) return false;
      dst[0] = src[0];
    }
    unpackedLength = packedLength;
    return true;
  }
  const std::size_t last = packedLength - 1u;
  const Byte kept = src[last];
  src[last] = RunMarker(src[last - 1]);
  std::size_t i = 0;
  std::size_t j = 0;
  do {
    if (j >= capacity) return false;
    dst[j++] = src[i++];
    // i <= last here, and src[last] differs from src[last - 1]: a run starts
    // at most at last - 1, its count at most at last.
    if (src[i] == src[i - 1]) {
      if (i + 1 >= last) return false;  // the count would be the kept byte
      const Byte count = src[i + 1];
      if (count > capacity - j) return false;
      std::memset(dst + j, src[i], count);
      j += count;
      i += 2;
    }
  } while (i < last);
  if (j >= capacity) return false;
  dst[j++] = kept;
  unpackedLength = j;
  return true;
}

}  // namespace lumaplot
