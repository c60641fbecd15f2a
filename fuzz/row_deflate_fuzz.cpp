// DeflateRows on any rows: the stream inflates (through zlib, which checks
// the Adler-32 too) back to exactly the rows, with either search, and nothing
// is read or written outside them (the sanitizers watch).
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "lumaplot/platform/row_deflate.h"

using namespace lumaplot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const std::size_t rowBytes = in.Take<std::uint16_t>() % 1024 + 1;
  const RowSearch search =
      in.Take<std::uint8_t>() % 2 == 0 ? RowSearch::Near : RowSearch::AlsoRowsFurtherUp;
  const std::string rest = in.Rest();
  const std::size_t rowCount = rest.size() / rowBytes;
  const std::vector<std::uint8_t> rows(rest.begin(),
                                       rest.begin() + static_cast<long>(rowCount * rowBytes));

  std::vector<std::uint8_t> stream;
  if (!DeflateRows(rows.data(), rowBytes, rowCount, stream, search))
    fuzz::Finding("DeflateRows refused rows of bytes");
  std::vector<std::uint8_t> back(rows.size() + 1);  // one more: a longer result shows
  uLongf length = back.size();
  if (uncompress(back.data(), &length, stream.data(), stream.size()) != Z_OK ||
      length != rows.size() || !std::equal(rows.begin(), rows.end(), back.begin()))
    fuzz::Finding("a stream does not inflate to its rows");
  return 0;
}
