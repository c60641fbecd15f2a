// A deflate encoder for pictures of the screen: rows that mostly repeat the
// row above or change in a few places, long runs of one colour, text and thin
// lines. Its matches come from a few cheap places (the row above, the byte
// before, the distance of the last match and a small table of recent 4-byte
// sequences), so a row copied from above costs one comparison per 8 bytes
// and no table work; the symbols go out in dynamic Huffman blocks, or stored
// where that is smaller (noise grows by 5 bytes per 16 KB at most).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumaplot {

// Where matches are looked for besides those places: also the same place two
// to eight rows up, which only fill patterns repay.
enum class RowSearch { Near, AlsoRowsFurtherUp };

// Appends the zlib stream (RFC 1950 around RFC 1951's deflate) of the rowCount
// rows of rowBytes bytes at in to out; false only when rowBytes is 0 while
// rows are asked for. The tables it keeps between calls are about 130 KB,
// made once; it allocates nothing else but out's growth. Not reentrant: one
// thread encodes at a time.
bool DeflateRows(const std::uint8_t* in, std::size_t rowBytes, std::size_t rowCount,
                 std::vector<std::uint8_t>& out, RowSearch search = RowSearch::Near);

}  // namespace lumaplot
