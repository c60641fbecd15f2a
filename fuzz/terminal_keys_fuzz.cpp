// The terminal key decoder on any bytes: it uses what it is given (all of it
// when no more bytes are coming), and bytes that arrive in two reads give the
// same keys as the same bytes in one.
#include <algorithm>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "lumaplot/platform/terminal_keys.h"

using namespace lumaplot;

namespace {

// Decodes bytes as the keyboard does across reads: what a read leaves is put
// in front of the next one.
std::vector<std::uint16_t> DecodeInTwoReads(std::string_view bytes, std::size_t split) {
  std::vector<std::uint16_t> keys;
  std::string pending(bytes.substr(0, split));
  const std::size_t used = DecodeTerminalKeys(pending, false, keys);
  if (used > pending.size()) fuzz::Finding("DecodeTerminalKeys used more bytes than it was given");
  pending = pending.substr(used) + std::string(bytes.substr(split));
  if (DecodeTerminalKeys(pending, true, keys) != pending.size()) {
    fuzz::Finding("DecodeTerminalKeys left bytes although no more are coming");
  }
  return keys;
}

}  // namespace

// Input: the split point, then the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const std::uint8_t split = in.Take<std::uint8_t>();
  const std::string bytes = in.Rest();
  const std::vector<std::uint16_t> whole = DecodeInTwoReads(bytes, 0);
  if (DecodeInTwoReads(bytes, std::min<std::size_t>(split, bytes.size())) != whole) {
    fuzz::Finding("bytes split over two reads decode to other keys");
  }
  return 0;
}
