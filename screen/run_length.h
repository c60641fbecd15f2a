// Run-length packing of byte blocks, shared by the screen image files and the
// graphic text files.
//
// Packed form of a block U of n bytes (n >= 2):
//   - the last byte of the packed block is the last byte of U, unchanged; no
//     run ever includes it;
//   - before it come groups: a single byte x standing for itself, or the three
//     bytes x, x, c standing for c + 1 copies of x (c from 1 to 255).
// Runs longer than 256 are cut into pieces of 256 from their start. A packed
// block is at most n + n div 2 + 1 bytes long (PackedCapacity).
#pragma once

#include <cstddef>
#include <cstdint>

#include "lumaplot/platform/types.h"

namespace lumaplot {

// Room a packed form of an n-byte block may need: a block made of pairs of
// equal bytes grows by half.
constexpr std::size_t PackedCapacity(std::size_t n) { return n + n / 2 + 1; }

// The value written over a block's last byte while it is packed or unpacked:
// it differs from the byte before it, so no run can reach the last position.
constexpr Byte RunMarker(Byte before) {
  return before == 0xFF ? 0xFE : static_cast<Byte>(before + 1);
}

// Packs the n bytes of src into dst (room for PackedCapacity(n) bytes) and
// sets packedLength. src is scratch: its last byte is left holding the marker.
// Blocks of 0 or 1 bytes are copied as they are.
void PackRuns(Byte* dst, Byte* src, std::uint16_t n, std::uint16_t& packedLength);

// Unpacks the packedLength bytes of src into dst, which has room for capacity
// bytes, and sets unpackedLength. src is scratch: its last byte is left holding
// the marker. Returns false, with dst partly written, when the block does not
// unpack within capacity or is not a packed block at all (a run whose count
// would be the last byte); outside input is checked with it before use.
bool UnpackRuns(Byte* src, Byte* dst, std::uint16_t packedLength, std::size_t capacity,
                std::size_t& unpackedLength);

}  // namespace lumaplot
