// DefAttr and SetAttrTable on any strings and largest values. A string they
// refuse ends the program (here: ProgramEnded) with the table unchanged; a
// string they take gives at most 100 values.
#include "fuzz_support.h"
#include "lumaplot/screen/range_strings.h"

using namespace lumaplot;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartHeadless();
  return 0;
}

// Input: the largest value, then the index string and the value string
// separated by the first line end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader in(data, size);
  const Byte maxValue = in.Take<Byte>();
  const std::string text = in.Rest();
  const std::size_t split = text.find('\n');
  const std::string indices = text.substr(0, split);
  const std::string values = split == std::string::npos ? "1" : text.substr(split + 1);

  RangeValues list;
  Byte count = 0;
  try {
    DefAttr(values, list, count, maxValue);
    if (count > MaxRangeValues) fuzz::Finding("DefAttr made more than 100 values");
  } catch (const fuzz::ProgramEnded& ended) {
    if (ended.Status != 0) fuzz::Finding("DefAttr ended the program with a status other than 0");
  }

  RangeTable table;
  for (int k = 1; k <= MaxRangeValues; ++k) table[k] = static_cast<Byte>(k * 7);
  const RangeTable before = table;
  try {
    SetAttrTable(indices, values, maxValue, table);
  } catch (const fuzz::ProgramEnded&) {
    if (!(table == before)) fuzz::Finding("SetAttrTable changed the table of a string it refused");
  }
  return 0;
}
