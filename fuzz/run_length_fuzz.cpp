// UnpackRuns on any packed block and room, and PackRuns on any block: nothing
// is read or written outside the blocks (the sanitizers watch), an unpacked
// block fits its room, and packing is undone by unpacking.
#include <vector>

#include "fuzz_support.h"
#include "lumaplot/screen/run_length.h"

using namespace lumaplot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const std::size_t room = in.Take<std::uint16_t>();
  const std::string rest = in.Rest();
  if (rest.size() > 0xFFFF) return 0;
  const std::vector<Byte> block(rest.begin(), rest.end());
  const auto n = static_cast<std::uint16_t>(block.size());

  // Unpacking outside bytes, into exactly `room` bytes.
  std::vector<Byte> packed = block;
  std::vector<Byte> unpacked(room);
  std::size_t length = 0;
  if (UnpackRuns(packed.data(), unpacked.data(), n, unpacked.size(), length) && length > room) {
    fuzz::Finding("UnpackRuns reports more bytes than its room");
  }

  // Packing the same bytes: at most PackedCapacity, and unpacked back exactly.
  std::vector<Byte> source = block;
  std::vector<Byte> out(PackedCapacity(n));
  std::uint16_t packedLength = 0;
  PackRuns(out.data(), source.data(), n, packedLength);
  if (packedLength > out.size()) fuzz::Finding("PackRuns wrote more than PackedCapacity");
  out.resize(packedLength);
  std::vector<Byte> back(n);
  if (!UnpackRuns(out.data(), back.data(), packedLength, back.size(), length) || length != n ||
      back != block) {
    fuzz::Finding("a packed block does not unpack to what was packed");
  }
  return 0;
}
