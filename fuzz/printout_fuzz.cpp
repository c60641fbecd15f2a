// escp2png's renderer on any bytes: it refuses with a reason or gives whole
// pages of paper, never larger than its limits.
#include "fuzz_support.h"
#include "printout.h"

using namespace lumaplot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  tools::Paper paper;
  tools::PrintoutSummary summary;
  std::string why;
  if (!tools::RenderPrintout(file, paper, summary, why)) {
    if (why.empty()) fuzz::Finding("a refused printer file without a reason");
    return 0;
  }
  if (paper.Width < tools::PaperWidthPixels || paper.Width > tools::MaxPaperWidthPixels ||
      paper.Height % tools::PaperPageRows != 0 || summary.Pages < 1 ||
      summary.Pages > tools::MaxPages ||
      paper.Grey.size() != static_cast<std::size_t>(paper.Width) * paper.Height) {
    fuzz::Finding("the paper is not whole pages within the limits");
  }
  return 0;
}
