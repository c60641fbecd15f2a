// escp2png: renders a printer file of the plot menu's Print item (the file
// LUMAPLOT_PRINTER names, LPT1.prn by default) onto paper, as a PNG page of
// 8.5 x 11 inches at 216 dots per inch, so that a printout can be looked at
// without a dot-matrix printer.
//
//   escp2png FILE.prn [OUT.png]     OUT defaults to FILE with .png for its
//                                   extension
//
// Single and double strike ("Twice") and every density the library sends are
// drawn as the printer puts them: dots 1/72 inch high, one column pitch wide,
// grey where struck once and black where struck twice. A file holding several
// printouts, as the appended printer file does, gives a longer picture of
// whole pages. Exit status 0 on success, 1 for a file that cannot be read or
// holds anything but the bit-image commands of a printout, 2 for a wrong
// command line.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "printout.h"
#include "command_line.h"

using namespace lumaplot;

namespace {

constexpr const char* Program = "escp2png";
constexpr std::size_t MaxPrinterFile = 64u << 20;   // far more than 20 pages of dots

RgbImage ToRgb(const tools::Paper& paper) {
  RgbImage image;
  image.Width = paper.Width;
  image.Height = paper.Height;
  image.Pixels.resize(paper.Grey.size() * 3);
  std::uint8_t* out = image.Pixels.data();
  for (const std::uint8_t g : paper.Grey) {
    *out++ = g;
    *out++ = g;
    *out++ = g;
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  std::string input;
  std::string output;
  if (!tools::ParseInputOutput(Program, argc, argv, "FILE.prn [OUT.png]", input, output)) return 2;

  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!tools::ReadFileBytes(input, MaxPrinterFile, bytes, why)) return tools::Complain(Program, input, why);
  tools::Paper paper;
  tools::PrintoutSummary summary;
  if (!tools::RenderPrintout(bytes, paper, summary, why)) return tools::Complain(Program, input, why);
  if (!WritePng(output, ToRgb(paper), &why)) return tools::Complain(Program, output, why);
  std::printf("%s: %s (%ld bit-image lines, %ld dots, %d page%s) -> %s\n", Program, input.c_str(),
              summary.BitImageCommands, summary.Dots, summary.Pages, summary.Pages == 1 ? "" : "s",
              output.c_str());
  return 0;
}
